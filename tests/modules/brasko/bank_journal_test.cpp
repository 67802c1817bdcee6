// The journal of a new payment: organisation 3 keeps journals 20 and 21 of business process 6 for
// document code 1; journal 22 is another organisation's, 23 another document code's, 24 another
// process's.
#include "brasko_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace test_obligation_routines = decl::test_obligation_routines;

class BankJournalTest : public BraskoTest {
protected:
    void SetUp() override {
        Start(1, "TestObligationRoutines");
        // Journal 21 is listed before 20, so the expected 20 does not follow the order of the
        // statement.
        Database().Execute(
            "INSERT INTO JR (JR_Rcd, JR_CdBpr, JR_CdDoc, JR_Ou, JR_Nm) VALUES (21, 6, 1, 3, 'Second'),"
            " (20, 6, 1, 3, 'First'), (22, 6, 1, 4, 'Other organisation'), (23, 6, 2, 3, 'Other code'),"
            " (24, 5, 1, 3, 'Other process')");
    }
};

TEST_F(BankJournalTest, PreferredJournalWhenItQualifiesElseTheFirstOfTheKind) {
    // Journals 22, 23 and 24 each differ from the wanted kind in one column, so each rejected
    // preference tests one condition and falls back to 20. Organisation 5 has no journal at all,
    // so even the existing journal 20 as preference gives 0.
    const struct {
        const char* what;
        uint8_t process;
        int16_t docCode, organisation, preferred, journal;
    } cases[] = {
        {"preferred of the kind", 6, 1, 3, 21, 21},
        {"none preferred", 6, 1, 3, 0, 20},
        {"preferred of another organisation", 6, 1, 3, 22, 20},
        {"preferred of another document code", 6, 1, 3, 23, 20},
        {"preferred of another process", 6, 1, 3, 24, 20},
        {"no journal of the kind", 6, 1, 5, 20, 0},
        {"the other code's own journal", 6, 2, 3, 0, 23},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since all cases share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Call<test_obligation_routines::f_FindBnkJournal_>(c.process, c.docCode, c.organisation, c.preferred),
                  c.journal);
    }
}

}  // namespace
}  // namespace velta::test
