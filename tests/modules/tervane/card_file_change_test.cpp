// A confirmed change of the estimate's analytic card file deletes the old distributions when the
// header is saved, never at the change itself.
#include "maltorn/boxes.h"
#include "tervane_fixture.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

// Changes the card file number in an estimate's header under a prepared answer to the question
// box, and compares the FinAnl rows left before and after the delete routine. The tests work on
// the module's own header record, which SetUp() fills with card file 5 before reporting it as
// opened. An answer has to be queued before the change is reported, because the question comes up
// during that call.
const std::string kQuestion =
    "Внимание | Смена аналитической картотеки приведёт к удалению предыдущего разнесения по аналитическим "
    "карточкам. Продолжить?";

// Estimate 1 (card file 5) with a distributed cell and a certificate with one; estimate 2 with one.
class CardFileChangeTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        Database().Execute(
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_CdDoc) VALUES (1, 338), (2, 338);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd) VALUES (11, 1, 1), (21, 2, 1);"
            "INSERT INTO KshCel (KshCel_Rcd, KshCel_DetRcd, KshCel_Col) VALUES (101, 11, 1), (201, 21, 1);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_CdDoc) VALUES (5, 1, 336);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd) VALUES (51, 5);"
            "INSERT INTO ChngCel (ChngCel_Rcd, ChngCel_DetRcd, ChngCel_Col) VALUES (501, 51, 1);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd) VALUES (338, 101), (338, 201), (336, 501)");
        *State().header = {};
        State().header->rcd = 1;
        State().header->anlKrt = 5;
        Call<routines::f_CardFileOpened_>();
    }
    std::vector<std::string> Distributions() {
        return Rows("SELECT FinAnl_CdDoc, FinAnl_DocRcd FROM FinAnl ORDER BY 2", 2);
    }
    void ChangeTo(int16_t file, decl::maltorn::BoxAnswer answer) {
        Host().boxes().PushAnswer(answer);
        State().header->anlKrt = file;
        // The header already holds the new number, so the old one, 5, is passed along; after a No
        // it is back in the header.
        Call<routines::f_CardFileChanged_>(int16_t{5});
    }
};

TEST_F(CardFileChangeTest, AConfirmedChangeDeletesTheDistributionsOnlyAtTheSave) {
    ChangeTo(6, decl::maltorn::kAnswerYes);
    EXPECT_EQ(State().header->anlKrt, 6);
    EXPECT_EQ(Distributions(), (std::vector<std::string>{"338|101", "338|201", "336|501"}));
    EXPECT_EQ(Call<routines::f_DeleteReplacedDistributions_>(1), 1);
    // Both rows of estimate 1 are gone, including the one under its certificate, while estimate 2
    // keeps its own.
    EXPECT_EQ(Distributions(), std::vector<std::string>{"338|201"});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kQuestion});
}

TEST_F(CardFileChangeTest, ADeclinedChangeKeepsTheFileAndItsDistributions) {
    ChangeTo(6, decl::maltorn::kAnswerNo);
    EXPECT_EQ(State().header->anlKrt, 5);
    // With no confirmed change there is nothing to delete, and the routine still returns 1.
    EXPECT_EQ(Call<routines::f_DeleteReplacedDistributions_>(1), 1);
    EXPECT_EQ(Distributions(), (std::vector<std::string>{"338|101", "338|201", "336|501"}));
}

}  // namespace
}  // namespace velta::test
