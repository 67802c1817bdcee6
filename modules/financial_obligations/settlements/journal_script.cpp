#include "journal_script.h"

#include <string_view>

#include "journal_build.h"
#include "journal_fields.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/error.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr uint8_t kJournalHeaderType = 71;

struct TempDocSKey {
    int32_t station;  // TDocS_Station
    uint8_t type;     // TDocS_TypHdr
};
TempDocSKey g_tempDocS;
MeroFD g_tempDocSFields[] = {
    ob::StoredField("TDocS_Station", nullptr, &g_tempDocS.station, ob::kInt32),
    ob::StoredField("TDocS_TypHdr", nullptr, &g_tempDocS.type, ob::kByte),
};

// The journal fields the insert takes, by name.
constexpr std::string_view kInsertedFields[] = {"JrnAcn_CntRcd", "JrnAcn_CntCd",  "JrnAcn_CntNm", "JrnAcn_BalInc",
                                                "JrnAcn_ObrInc", "JrnAcn_ObrOut", "JrnAcn_BalOut"};

// The station's rows replaced by the journal's, in one transaction (TempDocS lives in the firm's
// database, as RubFin does); a failing statement is reported by the query layer, and leaves the rows
// as they were, as a failed commit does.
bool ReplaceRows() {
    rt::TableTransaction transaction(&ob::g_rubFinTable);
    if (!transaction.IsOpen()) return false;
    rt::TSimpleQuery clear;
    clear.Params().Add(&g_tempDocSFields[0]).Add(&g_tempDocSFields[1]);
    if (clear.Prepare(sql::kClearTempDocS.name, sql::kClearTempDocS.text, 1) == 0 || clear.Execute() == 0) return false;
    rt::TSimpleQuery insert;
    insert.Params().Add(&g_tempDocSFields[0]).Add(&g_tempDocSFields[1]);
    for (MeroFD& field : g_journalRowFields)
        for (std::string_view name : kInsertedFields)
            if (name == field.name) insert.Params().Add(&field);
    if (insert.Prepare(sql::kInsTempDocS.name, sql::kInsTempDocS.text, 1) == 0) return false;
    TableDescr* journal = &g_jrnCntTable;
    rt::XTop(journal);
    while (rt::XNext(journal) != 0)
        if (insert.Execute() == 0) return false;
    return transaction.Commit() != 0;
}

}  // namespace

int16_t FILL_OBR_ACCPLTCNT(uint16_t startDate, uint16_t endDate, const char* currency, int16_t quotationType) {
    JournalRequest request{};
    request.start = startDate;
    request.end = endDate;
    request.currency = currency != nullptr ? static_cast<uint8_t>(*currency) : 0;
    // A journal that cannot be built is empty: the station then gets no rows.
    BuildJrnCnt(&g_jrnCntTable, request, {nullptr, nullptr}, quotationType);
    g_tempDocS.station = static_cast<int32_t>(rt::XGetStation());
    g_tempDocS.type = kJournalHeaderType;
    if (!ReplaceRows()) VELTA_REPORT("FILL_OBR_ACCPLTCNT", rt::kReportAlways)
    ("Журнал взаиморасчетов", "Строки журнала взаиморасчетов не записаны");
    return 0;
}

}  // namespace velta::brasko
