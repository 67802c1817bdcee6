// The validity period preset from the basis document: a contract's own period within the register
// day's year, any other basis by the autofill settings.
#include <string>

#include "savrel_fixture.h"

namespace velta::test {
namespace {

namespace ob = obligations;

constexpr int8_t kContract = 9;
constexpr int8_t kInvoice = 3;

// The period the header held before, and what a case expects when it must stay.
const uint16_t kFormerStart = Day(2, 2, 2020);
const uint16_t kFormerEnd = Day(3, 3, 2020);

struct Case {
    const char* name;
    int8_t basisType;
    int32_t basis;  // sRub_DcRcd
    uint8_t autofill;
    int8_t days;
    uint16_t start;
    uint16_t end;
};

using ValidityPeriodTest = SavrelTest;

TEST_F(ValidityPeriodTest, TheValidityPeriodFollowsTheContractOrTheAutofillSettings) {
    StartRoutines();
    // Contract 5 lies within the register day's year; contract 6 spans three years.
    Database().Execute(
        "INSERT INTO DOG (Dog_Rcd, Dog_DatBeg, Dog_DatEnd) VALUES (5, '2026-02-01', '2026-11-30'), "
        "(6, '2025-06-01', '2027-05-31')");
    const Case cases[] = {
        {"contract within the year", kContract, 5, 1, 10, Day(1, 2, 2026), Day(30, 11, 2026)},
        {"contract over three years", kContract, 6, 1, 10, Day(1, 1, 2026), Day(31, 12, 2026)},
        {"contract not found", kContract, 7, 1, 10, kFormerStart, kFormerEnd},
        {"invoice without autofill", kInvoice, 5, 0, 10, Day(15, 3, 2026), Day(31, 12, 2026)},
        {"invoice with autofill of 0 days", kInvoice, 5, 1, 0, Day(15, 3, 2026), Day(31, 12, 2026)},
        {"invoice with autofill of 10 days", kInvoice, 5, 1, 10, Day(15, 3, 2026), Day(25, 3, 2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ob::CommitmentHeader& header = *State().header;
        header = {};
        header.dcTpNum = c.basisType;
        header.dcRcd = c.basis;
        header.opRcd = 44;
        header.dtDBg = kFormerStart;
        header.dtD = kFormerEnd;
        Call<sr::f_Run_>()->dayDate = Day(15, 3, 2026);
        Call<sr::f_Cargo_>()->autoNoteDate = c.autofill;
        Call<sr::f_Cargo_>()->autoNoteDays = c.days;
        Call<sr::f_ValidityPeriod_>();
        EXPECT_EQ(header.dtDBg, c.start);
        EXPECT_EQ(header.dtD, c.end);
    }
}

}  // namespace
}  // namespace velta::test
