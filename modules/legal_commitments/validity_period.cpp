/*
 * Presets the start and end dates in the shared commitment header, reading and writing
 * g_commitmentHeader directly. The header's basis type picks the path, so that type and, for a
 * contract, its ids must be filled before the call. The year and the fallback dates come from
 * g_run.dayDate.
 */
#include "validity_period.h"

#include "commitment_header.h"
#include "document_run.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/dates.h"

namespace velta::savrel {

namespace {

constexpr int8_t kContractBasis = 9;

// The date when it lies in the year, else the day and month of that year.
uint16_t WithinYear(uint16_t date, int year, int day, int month) {
    // Only the year is compared. For 2024, a contract running from 15.03.2023 to 30.06.2025
    // becomes 01.01.2024 to 31.12.2024.
    int dateDay = 0;
    int dateMonth = 0;
    int dateYear = 0;
    rt::XDateSplit(date, &dateDay, &dateMonth, &dateYear);
    return dateYear == year ? date : rt::XDateMake(day, month, year);
}

void ContractPeriod(uint16_t registerDay) {
    namespace ob = obligations;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    uint8_t operationCode = 0;
    MeroFD operationCodeField = ob::StoredField("pDogOpCd", nullptr, &operationCode, ob::kByte);
    ob::NamedQuery query(sql::kContractDates,
                         {ob::CommitmentField("sRub_OpRcd"), ob::CommitmentField("sRub_DcRcd"), &operationCodeField},
                         {ob::CommitmentField("sRub_DtDBg"), ob::CommitmentField("sRub_DtD")});
    // The query's output fields are the header's own dates, so clipping may only follow a row that
    // was read.
    if (!query.Run() || !query.Next()) return;
    int day = 0;
    int month = 0;
    int year = 0;
    rt::XDateSplit(registerDay, &day, &month, &year);
    h.dtDBg = WithinYear(h.dtDBg, year, 1, 1);
    h.dtD = WithinYear(h.dtD, year, 31, 12);
}

}  // namespace

void UobValidityPeriod() {
    obligations::CommitmentHeader& h = obligations::g_commitmentHeader;
    const uint16_t registerDay = g_run.dayDate;
    if (h.dcTpNum == kContractBasis) {
        ContractPeriod(registerDay);
        return;
    }
    h.dtDBg = registerDay;
    // Both settings must be non-zero: 30 days from 10 March give 9 April, while 0 days fall back
    // to the year's end.
    const bool autofill = g_cargo.autoNoteDate != 0 && g_cargo.autoNoteDays != 0;
    h.dtD = autofill ? rt::XDateAdd(registerDay, g_cargo.autoNoteDays) : rt::XYearEnd(registerDay);
}

}  // namespace velta::savrel
