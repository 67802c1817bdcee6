// The settings write-back and the payment-group sums, through the test module that carries them.
#include "brasko_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace test_obligation_routines = decl::test_obligation_routines;

class RoutinesTest : public BraskoTest {
protected:
    void SetUp() override { Start(1, "TestObligationRoutines"); }

    MeroFD* Setting(const std::string& name) {
        for (MeroFD* const* field = Call<test_obligation_routines::f_SettingFields_>(); *field != nullptr; ++field)
            if (name == (*field)->name) return *field;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The row as another station rewrites it.
    void RewriteSettings(const std::vector<StoredSetting>& settings) {
        Database().Execute("DELETE FROM PrdDocUsr");
        SaveSettings(settings);
    }
};

TEST_F(RoutinesTest, SavingSettingsWritesOnlyTheFieldsThisModuleChanged) {
    SaveSettings({{"sRub_DcJrnRcd", 0x13, 5}, {"sRubCrossNum", 0x11, 0}, {"sRubNstRdCont", 0x11, 2}});
    ob::ObligationCargo cargo{};
    ASSERT_EQ(Call<test_obligation_routines::f_LoadSettings_>(&cargo), 1);
    // Meanwhile another user turns cross numbering on and the distribution control to 3.
    RewriteSettings({{"sRub_DcJrnRcd", 0x13, 5}, {"sRubCrossNum", 0x11, 1}, {"sRubNstRdCont", 0x11, 3}});
    *static_cast<int32_t*>(Setting("sRub_DcJrnRcd")->storage) = 9;
    *static_cast<int32_t*>(Setting("sRub_DcJrnRcdLV")->storage) = 0x01020304;
    EXPECT_EQ(Call<test_obligation_routines::f_SaveSettings_>(), 0);

    const ob::ObligationCargo* own = Call<test_obligation_routines::f_Cargo_>();
    const auto* bytes = reinterpret_cast<const uint8_t*>(own);
    EXPECT_EQ(bytes[8], 9);
    EXPECT_EQ(bytes[22], 0x04);
    EXPECT_EQ(bytes[25], 0x01);
    ASSERT_EQ(Call<test_obligation_routines::f_LoadSettings_>(&cargo), 1);
    EXPECT_EQ(uint16_t{cargo.journal}, 9);  // copies: the record is packed
    EXPECT_EQ(int32_t{cargo.lastJournal}, 0x01020304);
    EXPECT_EQ(cargo.crossNumbering, 1);
    EXPECT_EQ(cargo.distributionControl, 3);
}

TEST_F(RoutinesTest, SavingWithoutARowCreatesIt) {
    ob::ObligationCargo cargo{};
    ASSERT_EQ(Call<test_obligation_routines::f_LoadSettings_>(&cargo), 0);
    *static_cast<uint8_t*>(Setting("sRubCtrlSumSmt")->storage) = 1;
    Call<test_obligation_routines::f_SaveSettings_>();
    ASSERT_EQ(Call<test_obligation_routines::f_LoadSettings_>(&cargo), 1);
    EXPECT_EQ(cargo.controlByEstimate, 1);
    EXPECT_EQ(cargo.distributionControl, 1);
}

TEST_F(RoutinesTest, UpdRfoSmAlignsGroupSumsAndDropsStaleAndDuplicateRows) {
    Database().Execute(
        // Payment 1 pays obligation 7 alone; payment 2 pays obligations 7 and 8.
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2) VALUES (1, 1, 525), (2, 1, 525);"
        "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 1, 40, 30),"
        " (1, 2, 40, 99);"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (1, 1, 900, 12),"
        " (1, 99, 900, 1), (311, 7, 900, 2);"
        "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES"
        " (7, 1, 40, 0, 10),"  // takes the payment's 30.00
        " (7, 2, 40, 0, 10),"  // shared payment: unchanged
        " (8, 2, 40, 0, 5),"
        " (7, 2, 40, 0, 10),"   // a duplicate of the second row: the later one stays
        " (7, 2, 40, 0, 11),"   // differs in its sum only: stays
        " (7, 1, 0, 900, 3),"   // takes the card's 12.00
        " (7, 1, 0, 901, 3)");  // the payment has no such card: goes
    Call<test_obligation_routines::f_UpdRfoSm_>(0);
    EXPECT_EQ(Rows("SELECT RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm FROM RfoGrp "
                   "ORDER BY bookmark",
                   5),
              (std::vector<std::string>{"7|1|40|0|30.00", "8|2|40|0|5.00", "7|2|40|0|10.00", "7|2|40|0|11.00",
                                        "7|1|0|900|12.00"}));
    // Analytics rows of a payment document that is gone go; an obligation's stay.
    EXPECT_EQ(Rows("SELECT FinAnl_CdDoc, FinAnl_DocRcd FROM FinAnl ORDER BY bookmark", 2),
              (std::vector<std::string>{"1|1", "311|7"}));
}

// Two groups and a lone line, in the order of their KEKV records: the last lookup (the lone line's)
// finds no group, and still every line of a group carries the group's total.
TEST_F(RoutinesTest, FillScrkSumsGivesEachLineItsOwnGroupsTotal) {
    Database().Execute(
        "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd) VALUES (40, 9, '2210'), (41, 9, '2240'),"
        " (42, 8, '2110'), (43, 8, '2120'), (44, 0, '2800')");
    const int32_t kekv[] = {40, 41, 42, 43, 44};
    const int64_t sums[] = {70 * kMicro, 30 * kMicro, 45 * kMicro, 5 * kMicro, 25 * kMicro};
    int64_t groupSums[5] = {};
    ASSERT_EQ(Call<test_obligation_routines::f_ScrkSums_>(kekv, sums, 5, groupSums), 5);
    EXPECT_EQ(std::vector<int64_t>(std::begin(groupSums), std::end(groupSums)),
              (std::vector<int64_t>{100 * kMicro, 100 * kMicro, 50 * kMicro, 50 * kMicro, 25 * kMicro}));
}

}  // namespace
}  // namespace velta::test
