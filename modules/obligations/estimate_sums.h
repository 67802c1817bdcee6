// What the obligation modules check a document's KEKV lines against: the organisation's estimate
// codes, Molvex's estimate of a line and the working sums, compared with 2 decimals.
#pragma once

#include <cstdint>

#include "bilingual.h"
#include "statement.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::obligations {

enum class EstimateVerdict { kAllowed, kNoEstimate, kShortfall };

struct EstimateCodes {
    char kpkv[TextBytes(8)];
    char receiver[TextBytes(6)];
    char fund[TextBytes(3)];
    char schedule[TextBytes(30)];  // the payment schedule, matched against a special fund's revenue code
};
extern EstimateCodes g_estimateCodes;

// What Molvex is asked with for the codes read.
struct EstimateRequest {
    int32_t receiver;
    uint8_t fund;  // 0 general, 1 special
};

// The codes of the organisation by "qwGetParams" (parameter: the organisation's field), cleared
// first: an organisation without estimate parameters must not be checked against another's codes.
// Answers the integer value of the fund code (0: no fund).
int ReadEstimateCodes(const Statement& params, MeroFD* organisation);
// Fund code 1 is the general fund, asked without the schedule code (cleared); any other the special.
EstimateRequest EstimateRequestFor(int fundCode);

// Clears "summ1" to "summ3", then "summ1" := Molvex's estimate of the KEKV on the date; found and
// byGroup are Molvex's (found stays 0 when Molvex cannot be called).
void AskEstimate(uint16_t* date, const char* kekv, EstimateRequest& request, uint8_t variant, uint8_t* found,
                 uint8_t* byGroup);
// "summ2" := taken, "temp_KEKV_Sm" := line, "summ3" := taken + line; true when the estimate "summ1"
// is smaller than "summ3" (the line may use the estimate exactly), then the KEKV code is kept for
// the message.
bool ExceedsEstimate(const MeroFD* taken, const MeroFD* line, const char* kekv);

// dateStartYear := 1 January of the date's year, CurrentDate := the date: the taken sums' period.
void SetYearDates(uint16_t date);
extern MeroFD g_yearStartField;
extern MeroFD g_currentDateField;

// "Сохранение невозможно." / "Збереження неможливе." by the interface language.
extern const Bilingual kEstimateTitle;
// The missing-estimate message with the year of the date.
void ShowNoEstimate(const char* title, const Bilingual& format, uint16_t dated);
// The shortfall message of the line that exceeded: its KEKV code, "summ1", "summ3", "summ2" and
// "temp_KEKV_Sm".
void ShowShortfall(const Bilingual& format);

}  // namespace velta::obligations
