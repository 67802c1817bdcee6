// The reference statements run on a firm's tables through TestQuilmarRoutines: the access check, the
// used-analytics option of the register's settings and the rows a level gets in each opening.
#include <string>
#include <vector>

#include "query_rows.h"
#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "storage/schema_files.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace r = decl::test_quilmar_routines;

constexpr uint32_t kStructure = 7;
constexpr int32_t kNormal = 2;
constexpr int32_t kReadOnly = 1;

class BudgetReferenceSources : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        user_ = std::to_string(Host().systemInfo().user);
        // Cash-flow articles: group 1 holds 11 and 12, element 20 stands alone.
        Execute(
            "INSERT INTO SprSpp (SprSp_Rcd, SprSP_Grp, SprSp_Cd, SprSp_Nm) VALUES (1, 0, '1', 'Group'), "
            "(11, 1, '11', 'Eleven'), (12, 1, '12', 'Twelve'), (20, 0, '20', 'Twenty')");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    void Execute(const std::string& sql) { Database().Execute(sql); }
    void Grant(int type, int rcd) {
        Execute("INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES (" +
                std::to_string(type) + ", 0, " + std::to_string(rcd) + ", 0, " + user_ + ")");
    }
    // The level's "pTyp pRcd" pairs; "failed" when its query failed.
    std::vector<std::string> Level(uint16_t kind, int32_t viewMode) {
        char rows[4096] = {};
        const int32_t count = Call<r::f_LevelRows_>(kind, kStructure, viewMode, rows, uint32_t{sizeof rows});
        if (count < 0) return {"failed"};
        std::vector<std::string> pairs;
        std::string text = rows;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            pairs.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
    void SaveUsedAnalytics(uint8_t value) {
        uint8_t settings[32] = {};
        settings[30] = value;
        Call<decl::quentar::s_LoadSaveTaskStt_>(1, 0, Host().systemInfo().user, uint32_t{468},
                                                static_cast<void*>(settings), uint32_t{32});
    }
    std::string user_;
};

TEST_F(BudgetReferenceSources, AUserWithoutAccessObjectsReadsTheWholeReference) {
    EXPECT_EQ(Call<r::f_HasAccessObjects_>(4, uint16_t{10}), 0);
    const std::vector<std::string> all = {"1 11", "1 12", "1 20", "2 1"};
    EXPECT_EQ(Level(10, kNormal), all);
    EXPECT_EQ(Level(11, kNormal), all) << "kinds 10 and 11 load the same rows";
}

TEST_F(BudgetReferenceSources, OneGrantedObjectLimitsTheElementsButNotTheGroups) {
    Grant(4, 11);
    Grant(3, 11);  // another type limits nothing here
    EXPECT_EQ(Call<r::f_HasAccessObjects_>(4, uint16_t{10}), 1);
    EXPECT_EQ(Level(10, kNormal), (std::vector<std::string>{"1 11", "2 1"}));
    EXPECT_EQ(Level(10, kReadOnly), (std::vector<std::string>{"1 11", "1 12", "1 20", "2 1"}))
        << "the read-only opening checks type 14";
}

TEST_F(BudgetReferenceSources, UsedAnalyticsKeepTheCardsElementsAndEveryGroup) {
    Execute("INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_AnlCrd) VALUES (7, 50)");
    Execute("INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv) VALUES (7, 1, 10)");
    Execute("INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Type, AnlCrdR_Nmr) VALUES (50, 10, 1)");
    Execute("INSERT INTO XANL (XAnl_CdCrd, XAnl_Lvl, XAnl_RcdR) VALUES (50, 1, 12), (50, 2, 20), (51, 1, 11)");
    EXPECT_EQ(Call<r::f_UsedAnalyticsOnly_>(), 0);
    SaveUsedAnalytics(1);
    EXPECT_EQ(Call<r::f_UsedAnalyticsOnly_>(), 1);
    EXPECT_EQ(Level(10, kNormal), (std::vector<std::string>{"1 12", "2 1"}));
    SaveUsedAnalytics(0);
    EXPECT_EQ(Level(10, kNormal).size(), 4U);
}

TEST_F(BudgetReferenceSources, AContractWithoutAResponsibilityCentreIsOffered) {
    Execute(
        "INSERT INTO DOG (Dog_Rcd, Dog_Num, Dog_DtDog, Dog_Jrn, Dog_SDoc, Dog_Otv) VALUES "
        "(1, 'A', '2026-01-05', 5, 3, 0), (2, 'B', '2026-01-05', 5, 3, 77), (3, 'C', '2026-01-05', 5, 3, 78), "
        "(4, 'D', '2026-01-05', 6, 3, 0)");
    Execute("INSERT INTO UserOuJRLs (UsrJRLs_CdJR, UsrJRLs_CdDoc, UsrOu_Role, UsrOu_CdUsr) VALUES (5, 3, 0, " + user_ +
            ")");
    Grant(10, 78);
    EXPECT_EQ(Level(9, kNormal).size(), 4U) << "no object of type 26: every contract";
    Grant(26, 1);
    EXPECT_EQ(Level(9, kNormal), (std::vector<std::string>{"1 1", "1 3"}));
}

TEST_F(BudgetReferenceSources, KindFortyThreeReadsTheResponsibilityCentres) {
    Execute(
        "INSERT INTO CelmonOtv (CelmonOtv_Rcd, CelmonOtv_Par, CelmonOtv_KrCd, CelmonOtv_Nm) VALUES "
        "(1, 0, 'A', 'Top'), (2, 1, 'B', 'Desk')");
    EXPECT_EQ(Level(43, kNormal), (std::vector<std::string>{"1 2", "2 1"}));
    EXPECT_EQ(Level(43, kNormal), Level(33, kNormal));
}

TEST_F(BudgetReferenceSources, CustomDictionariesCountTheirOwnObjects) {
    Execute(
        "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own, SprF_Cd, SprF_Nm1) VALUES "
        "(100001, 1, 0, 'G', 'Group'), (100001, 2, 1, 'E', 'Element'), (100002, 3, 0, 'X', 'Other')");
    Grant(5, 3);
    EXPECT_EQ(Call<r::f_HasAccessObjects_>(5, uint16_t{1001}), 0) << "the object is another dictionary's";
    EXPECT_EQ(Call<r::f_HasAccessObjects_>(5, uint16_t{0}), 1);
    EXPECT_EQ(Level(1001, kNormal), (std::vector<std::string>{"1 2", "2 1"}));
    Grant(5, 1);
    EXPECT_EQ(Level(1001, kNormal), (std::vector<std::string>{"2 1"}));
}

TEST_F(BudgetReferenceSources, AnAccessCheckThatCannotRunLimitsTheReference) {
    Execute("DROP TABLE UserOuObj");
    EXPECT_EQ(Call<r::f_HasAccessObjects_>(4, uint16_t{10}), 1);
    EXPECT_EQ(Level(10, kNormal), (std::vector<std::string>{"failed"})) << "never the whole reference";
    const std::string checkFailed = "Error | SQL statement qSprAcc failed:\nno such table: UserOuObj";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{checkFailed, checkFailed,
                                                    "Error | SQL statement CDefaultWorker failed:\nno such table: "
                                                    "UserOuObj"}));
}

TEST_F(BudgetReferenceSources, TheCurrentCodeAndNameGoToTheFieldsOrClearThem) {
    char code[241] = "stale";
    char name[241] = "stale";
    Call<r::f_CurrentCdNm_>(1, code, name);
    EXPECT_STREQ(code, "7");
    EXPECT_STREQ(name, "Seven");
    Call<r::f_CurrentCdNm_>(0, code, name);
    EXPECT_STREQ(code, "");
    EXPECT_STREQ(name, "");
}

}  // namespace
}  // namespace velta::test
