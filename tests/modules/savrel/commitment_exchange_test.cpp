// A legal commitment between its tables and the editor's working fields, and writing it back.
#include <algorithm>
#include <string>
#include <vector>

#include "commitment_exchange.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace ob = obligations;

class CommitmentExchangeTest : public SavrelTest {
protected:
    void SetUp() override {
        StartRoutines();
        SeedCommitment();
        // Line 902 of KEKV 42, which the dictionary lacks; obligation 7 pays 1,200.00 on KEKV 2210.
        ob::g_rubKekv = {};
        ob::g_rubKekv.rcd = 902;
        ob::g_rubKekv.recRcd = 100;
        ob::g_rubKekv.kekRcd = 42;
        ob::g_rubKekv.kekSm = 100 * kMicro;
        ob::g_rubKekv.kekNpp = 3;
        ASSERT_EQ(Service().Insert(&ob::g_rubKekvTable), 1);
        SeedObligation(7, Day(2, 3, 2026), 1, {{20, 40, 1200 * kMicro}});
    }
    // The module's RubD2 on register day 70 and its RubRec on the commitment.
    void Position(int32_t commitment) {
        // GetKey looks the record up by the key already placed in it, so rcd is set and index 2
        // selected before each call.
        State().rubD->rcd = 70;
        Service().SelectIndex(State().rubDTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubDTable), 1);
        State().rubRec->rcd = commitment;
        Service().SelectIndex(State().rubRecTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubRecTable), 1);
    }
    // The editor's lines as KEKV|id|code|sum|paid|rest|erased, by KEKV.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        TableDescr* table = State().lines;
        Service().Top(table);
        while (Service().Next(table) == 1) {
            const ob::CommitmentKekvRecord& line = *State().line;
            lines.push_back(std::to_string(line.kekRcd) + "|" + std::to_string(line.rcd) + "|" + line.cd + "|" +
                            std::to_string(line.sm / kMicro) + "|" + std::to_string(line.paid / kMicro) + "|" +
                            std::to_string(line.rest / kMicro) + "|" + std::to_string(line.eraseFlg));
        }
        // Sorting as text gives KEKV order only because the ids in these tests have two digits
        // each; an id of 100 would sort before 40.
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // Changes the editor's line of the KEKV record.
    template <class Change>
    void ChangeLine(int32_t kekv, Change change) {
        // The record buffer is edited in place and means nothing to the table until Update. The
        // walk stops at the first match, so a second line of the same KEKV would stay as it was.
        TableDescr* table = State().lines;
        Service().Top(table);
        while (Service().Next(table) == 1)
            if (State().line->kekRcd == kekv) {
                change(*State().line);
                ASSERT_EQ(Service().Update(table), 1);
                return;
            }
        // An unknown KEKV fails the test here, but FAIL leaves only this helper and the calling
        // test runs on.
        FAIL() << kekv;
    }
    void AddLine(int32_t kekv, int64_t sum) {
        *State().line = {};
        // The record was emptied first, so rcd and eraseFlg stay 0: the line has no id yet and is
        // not erased.
        State().line->kekRcd = kekv;
        State().line->sm = sum * kMicro;
        ASSERT_EQ(Service().Insert(State().lines), 1);
    }
    std::vector<std::string> StoredLines() {
        return Rows(
            "SELECT RubKEK_Rcd, RubKEK_KEKRcd, RubKEK_KEKSm, RubKEK_RcdOU, RubKEK_Year FROM RubKEKV "
            "WHERE RubKEK_RecRcd = 100 ORDER BY RubKEK_KEKRcd",
            5);
    }
};

TEST_F(CommitmentExchangeTest, LoadsEveryLineWithItsPaidSumAndTheTotals) {
    Position(100);
    Call<sr::f_Exchange_>(ob::kExchangeDocument, ob::kExchangeLoad);
    // The code comes trimmed; a KEKV the dictionary lacks keeps its line, without a code.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"40|900|2210|5000|1200|3800|0", "41|901|2240|800|0|800|0",
                                                 "42|902||100|0|100|0"}));
    // The sums are 5000 + 800 + 100 = 5900. Only KEKV 40 has payments, 1200, so 5900 - 1200 = 4700
    // is left.
    EXPECT_EQ(State().header->kekvTotal, 5900 * kMicro);
    EXPECT_EQ(State().header->kekvPaidTotal, 1200 * kMicro);
    EXPECT_EQ(State().header->kekvRestTotal, 4700 * kMicro);
}

TEST_F(CommitmentExchangeTest, StoringDropsErasedLinesNumbersNewOnesAndKeepsLinesOfUnknownCodes) {
    Position(100);
    Call<sr::f_Exchange_>(ob::kExchangeDocument, ob::kExchangeLoad);
    ChangeLine(41, [](ob::CommitmentKekvRecord& line) { line.eraseFlg = 1; });
    ChangeLine(40, [](ob::CommitmentKekvRecord& line) { line.sm = 4000 * kMicro; });
    AddLine(43, 50);
    AddLine(44, 60);
    ChangeLine(44, [](ob::CommitmentKekvRecord& line) { line.eraseFlg = 1; });  // never stored

    Call<sr::f_Exchange_>(ob::kExchangeDocument, ob::kExchangeStore);
    Call<sr::f_Exchange_>(ob::kExchangeLines, ob::kExchangeStore);
    const std::vector<std::string> stored = StoredLines();
    // The size is asserted, not just expected, because stored[2] is read below.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], "900|40|4000.00|5|2026");
    EXPECT_EQ(stored[1], "902|42|100.00|5|2026");
    // The test does not fix the new line's id: it is cut from the row up to the first bar and used
    // again in the check after the reload.
    const std::string newId = stored[2].substr(0, stored[2].find('|'));
    EXPECT_EQ(stored[2], newId + "|43|50.00|5|2026");
    EXPECT_NE(newId, "0");

    // The reload shows that payments still meet the changed line: 4000 - 1200 = 2800 is left on
    // KEKV 40.
    Call<sr::f_Exchange_>(ob::kExchangeDocument, ob::kExchangeLoad);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"40|900|2210|4000|1200|2800|0", "42|902||100|0|100|0",
                                                 "43|" + newId + "||50|0|50|0"}));
}

}  // namespace
}  // namespace velta::test
