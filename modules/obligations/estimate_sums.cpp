/*
 * Checks a document's KEKV line against the estimate Molvex reports, through working cells shared
 * between the calls. ReadEstimateCodes fills g_estimateCodes, EstimateRequestFor turns it into a
 * request and may blank the schedule, AskEstimate puts the estimate into summ1, and
 * ExceedsEstimate compares it with the sum already taken plus the line. They must run in that
 * order, because each relies on what the earlier ones left behind. ShowShortfall prints the same
 * cells, so it has to come before the next line is asked about.
 */
#include "estimate_sums.h"

#include <cstdlib>

#include "named_query.h"
#include "table_definition.h"
#include "velta/abi/procs/molvex.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/proxies.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

// The storage of these fields is the arrays of g_estimateCodes, so fetching the query's row writes
// the codes straight into it.
MeroFD g_kpkvField = TextField("vwCrtSch_CdKPKR", nullptr, g_estimateCodes.kpkv);
MeroFD g_receiverField = TextField("vwCrtSch_CdKPOL", nullptr, g_estimateCodes.receiver);
MeroFD g_fundField = TextField("vwCrtSch_CdFND", nullptr, g_estimateCodes.fund);
MeroFD g_scheduleField = TextField("vwTuvelo_Cd", nullptr, g_estimateCodes.schedule);

// The working sums hold 2 decimals: what is stored there is rounded to cents before the compare.
constexpr MeroFD Cents(const char* name, int64_t* storage) {
    MeroFD field = StoredField(name, nullptr, storage, kSum);
    field.decimals = 2;
    return field;
}
int64_t g_estimate, g_taken, g_total, g_line;
MeroFD g_estimateField = Cents("summ1", &g_estimate);
MeroFD g_takenField = Cents("summ2", &g_taken);
MeroFD g_totalField = Cents("summ3", &g_total);
MeroFD g_lineField = Cents("temp_KEKV_Sm", &g_line);

uint16_t g_yearStart, g_currentDate;

// The KEKV code of the line that exceeded, for the message after the check.
constexpr size_t kKekvChars = 50;
char g_shortKekv[TextBytes(kKekvChars)];

rt::Proxy<decl::molvex::KshSumYearOnParams_> KshSumYearOnParams_;

}  // namespace

EstimateCodes g_estimateCodes;
MeroFD g_yearStartField = StoredField("dateStartYear", nullptr, &g_yearStart, kDate);
MeroFD g_currentDateField = StoredField("CurrentDate", nullptr, &g_currentDate, kDate);
const Bilingual kEstimateTitle = {"Сохранение невозможно.", "Збереження неможливе."};

int ReadEstimateCodes(const Statement& params, MeroFD* organisation) {
    g_estimateCodes = {};
    NamedQuery query(params, {organisation}, {&g_kpkvField, &g_receiverField, &g_fundField, &g_scheduleField});
    // Without a row the codes stay empty, and atoi then gives 0 for the fund.
    if (query.Run()) query.Next();
    return static_cast<uint8_t>(std::atoi(g_estimateCodes.fund));
}

EstimateRequest EstimateRequestFor(int fundCode) {
    // Code 1 gives fund 0 and blanks the shared schedule, which AskEstimate reads directly; code 2
    // gives fund 1 and keeps it.
    if (fundCode == 1) g_estimateCodes.schedule[0] = '\0';
    return {std::atoi(g_estimateCodes.receiver), static_cast<uint8_t>(fundCode == 1 ? 0 : 1)};
}

void AskEstimate(uint16_t* date, const char* kekv, EstimateRequest& request, uint8_t variant, uint8_t* found,
                 uint8_t* byGroup) {
    g_estimate = g_taken = g_total = 0;
    *found = 0;
    const MeroFD* estimate = KshSumYearOnParams_(date, g_estimateCodes.kpkv, kekv, &request.receiver, &request.fund,
                                                 &variant, found, byGroup, g_estimateCodes.schedule);
    if (estimate != nullptr) rt::XFldAssign(&g_estimateField, estimate);
}

bool ExceedsEstimate(const MeroFD* taken, const MeroFD* line, const char* kekv) {
    rt::XFldAssign(&g_takenField, taken);
    rt::XFldAssign(&g_lineField, line);
    rt::XPushFld(&g_takenField);
    rt::XPushFld(&g_lineField);
    rt::XStkAdd();
    rt::XPopFld(&g_totalField);
    rt::XPushFld(&g_estimateField);
    rt::XPushFld(&g_totalField);
    // The estimate was pushed first, so a negative result means it is below the total: with 100.00
    // estimated and 60.00 taken, a line of 40.00 passes and 40.01 exceeds.
    if (rt::XStkCmp() >= 0) return false;
    rt::XStrCopy(g_shortKekv, kekv, kKekvChars);
    return true;
}

void SetYearDates(uint16_t date) {
    int day = 0, month = 0, year = 0;
    rt::XDateSplit(date, &day, &month, &year);
    g_yearStart = rt::XDateMake(1, 1, year);
    g_currentDate = date;
}

void ShowNoEstimate(const char* title, const Bilingual& format, uint16_t dated) {
    int day = 0, month = 0, year = 0;
    rt::XDateSplit(dated, &day, &month, &year);
    rt::XMessBoxStr(title, InLanguage(format), 0, 0, year);
}

// Call it after ExceedsEstimate returned true, since g_shortKekv is written just then. The format
// must take one string and four fields in the order passed.
void ShowShortfall(const Bilingual& format) {
    rt::XMessBoxStr(InLanguage(kEstimateTitle), InLanguage(format), 0, 0, g_shortKekv, &g_estimateField, &g_totalField,
                    &g_takenField, &g_lineField);
}

}  // namespace velta::obligations
