// The base document of the legal commitment names the counterparty's account of a new obligation:
// a store document, or an account of the trade system (type 16); and Keltrin's KEKV combo.
#include "brasko_fixture.h"
#include "obligation_functions/exports.h"

namespace velta::test {
namespace {

namespace keltrin = decl::keltrin;

// Each test starts with legal commitment 100 already seeded; a test then points it at a base
// document and runs the obligation form or calls the KEKV combo directly.
class BaseDocumentTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        // Both tables hold a record 55 with different accounts, 66 and 77, so the account a test
        // reads back shows which table the document type led to.
        Database().Execute(
            "INSERT INTO SklNk (SklNk_Rcd, SklNk_KAgSch) VALUES (55, '66');"
            "INSERT INTO SklAcc (SklAcc_Rcd, SklAcc_KAgRcd, SklAcc_Dt, SklAcc_KAgSch) "
            "VALUES (55, 12, '2026-02-20', 77);"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_CdOKPO) VALUES (12, '12345678');");
    }
    // There is no WHERE clause: the update relies on commitment 100 being the only row of RubRec.
    void BaseDocument(int type, int document) {
        Database().Execute("UPDATE RubRec SET RubRec_DcTpNum = " + std::to_string(type) +
                           ", RubRec_DcRcd = " + std::to_string(document));
    }
};

TEST_F(BaseDocumentTest, ANewObligationTakesTheAccountItsBaseDocumentNames) {
    struct Case {
        int type;
        int document;
        const char* account;
    };
    // Type 16 with record 55 gives 77 and type 1 gives 66; record 56 does not exist and type 5
    // names neither table, so both leave account 0.
    const Case cases[] = {{16, 55, "77"}, {1, 55, "66"}, {16, 56, "0"}, {5, 55, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.document));
        // Every case stores an obligation, and the query below expects exactly one row, so each
        // case restarts the host and seeds again.
        TearDown();
        SetUp();
        SaveSettings({{"sRubNstPtnSch", 0x11, 1}});
        BaseDocument(c.type, c.document);
        // The script is queued before the form opens and never enters an account, so the stored
        // one can only come from the base document.
        ScriptObligation("02.03.2026");
        EXPECT_EQ(Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Rows("SELECT RubFin_ShtRcd FROM RubFin", 1), std::vector<std::string>{c.account});
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(BaseDocumentTest, AnObligationWithAnotherAccountThanItsTradeAccountIsSavedWithAWarning) {
    SaveSettings({{"sRubNstPtnSch", 0x11, 1}});
    BaseDocument(16, 55);
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    // Account 5 differs from the 77 that trade document 55 names; the save must warn yet still
    // return 1 and keep 5.
    Database().Execute("UPDATE RubFin SET RubFin_ShtRcd = 5");
    Script().Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Внимание! | Расчетный счет контрагента\r\nне соответствует р/с в документе-основания!"});
    EXPECT_EQ(Rows("SELECT RubFin_ShtRcd FROM RubFin", 1), std::vector<std::string>{"5"});
}

TEST_F(BaseDocumentTest, TheKekvComboOffersOnlyLinesNotWithdrawn) {
    EXPECT_EQ(Call<keltrin::f_RubKEKVGetSize_>(100), 2);
    EXPECT_EQ(Call<keltrin::f_RubKEKVGetSize_>(101), 0);
    Database().Execute("UPDATE RubKEKV SET RubKEK_Otz = 1");
    EXPECT_EQ(Call<keltrin::f_RubKEKVGetSize_>(100), 0);
}

TEST_F(BaseDocumentTest, TheKekvComboClearsItsLineOnClearAndOnAnEmptyCode) {
    struct Case {
        int message;
        int answer;
        int32_t line;
    };
    // Clear and edited both zero the line, but only clear answers 1; show and an abandoned
    // selection leave 900 in place.
    const Case cases[] = {{keltrin::kComboClear, 1, 0},
                          {keltrin::kComboEdited, 0, 0},
                          {keltrin::kComboShow, 0, 900},
                          {keltrin::kComboSelect, 0, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The combo writes through this pointer, so the line is set back to 900 for each message.
        int32_t line = 900;
        keltrin::KEKVComboData data{&line, 100, 0, nullptr};
        if (c.message == keltrin::kComboSelect) Script().Close();  // the selection form is given up
        EXPECT_EQ(Call<keltrin::b_RubKEKVProc_>(c.message, 0u, 0u, &data), c.answer);
        EXPECT_EQ(line, c.line);
    }
    // Without data the clear message answers 0 instead of 1.
    EXPECT_EQ(Call<keltrin::b_RubKEKVProc_>(keltrin::kComboClear, 0u, 0u, nullptr), 0);
}

}  // namespace
}  // namespace velta::test
