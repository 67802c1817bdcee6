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

namespace test_quilmar_routines = decl::test_quilmar_routines;

// Matches the BdjStr_Rcd that the used-analytics test inserts, which ties the level to that
// structure's card.
constexpr uint32_t kStructure = 7;
// The two view modes passed to f_LevelRows_. They decide which access type limits the level: for
// kind 10, type 4 in the normal opening and type 14 in the read-only one.
constexpr int32_t kNormal = 2;
constexpr int32_t kReadOnly = 1;

class BudgetReferenceSources : public QuilmarTest {
protected:
    // The order matters: the host must run before its database and user can be reached, and the
    // tables must exist before the articles go in.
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
    // Gives the current user one object of an access type. It relies on user_, so it works only
    // after SetUp.
    void Grant(int type, int rcd) {
        Execute("INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES (" +
                std::to_string(type) + ", 0, " + std::to_string(rcd) + ", 0, " + user_ + ")");
    }
    // The level's "pTyp pRcd" pairs; "failed" when its query failed.
    std::vector<std::string> Level(uint16_t kind, int32_t viewMode) {
        char rows[4096] = {};
        const int32_t count =
            Call<test_quilmar_routines::f_LevelRows_>(kind, kStructure, viewMode, rows, uint32_t{sizeof rows});
        if (count < 0) return {"failed"};
        std::vector<std::string> pairs;
        std::string text = rows;
        // Only text closed by a newline becomes a line; a tail without one is dropped.
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            // Cuts at the second space, so "1 11 1 0 11|Eleven" becomes "1 11".
            pairs.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
        }
        // Sorted as text, so these comparisons say nothing about the order in which rows were
        // loaded.
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
    // Saves a 32-byte settings block for the current user under number 468. Byte 30 carries the
    // option and the other bytes are zero; f_UsedAnalyticsOnly_ reads it back.
    void SaveUsedAnalytics(uint8_t value) {
        uint8_t settings[32] = {};
        settings[30] = value;
        Call<decl::quentar::s_LoadSaveTaskStt_>(1, 0, Host().systemInfo().user, uint32_t{468},
                                                static_cast<void*>(settings), uint32_t{32});
    }
    std::string user_;
};

// The first number of a pair is 1 for an element and 2 for a group. Row 20 has no parent and no
// children, yet counts as an element; row 1 is a group because 11 and 12 name it as theirs.
TEST_F(BudgetReferenceSources, AUserWithoutAccessObjectsReadsTheWholeReference) {
    EXPECT_EQ(Call<test_quilmar_routines::f_HasAccessObjects_>(4, uint16_t{10}), 0);
    const std::vector<std::string> all = {"1 11", "1 12", "1 20", "2 1"};
    EXPECT_EQ(Level(10, kNormal), all);
    EXPECT_EQ(Level(11, kNormal), all) << "kinds 10 and 11 load the same rows";
}

// Type 4 guards kind 10 in the normal opening, so elements 12 and 20 drop out while group 1 stays.
// The read-only opening finds no object of type 14 and therefore limits nothing.
TEST_F(BudgetReferenceSources, OneGrantedObjectLimitsTheElementsButNotTheGroups) {
    Grant(4, 11);
    Grant(3, 11);  // another type limits nothing here
    EXPECT_EQ(Call<test_quilmar_routines::f_HasAccessObjects_>(4, uint16_t{10}), 1);
    EXPECT_EQ(Level(10, kNormal), (std::vector<std::string>{"1 11", "2 1"}));
    EXPECT_EQ(Level(10, kReadOnly), (std::vector<std::string>{"1 11", "1 12", "1 20", "2 1"}))
        << "the read-only opening checks type 14";
}

// Structure 7 points to card 50, where analytic type 10 has number 1. Of the XANL rows only (50,
// 1, 12) fits: 20 sits on level 2 and 11 belongs to card 51. Element 12 is left, with the group
// kept although no XANL row names it.
TEST_F(BudgetReferenceSources, UsedAnalyticsKeepTheCardsElementsAndEveryGroup) {
    Execute("INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_AnlCrd) VALUES (7, 50)");
    Execute("INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv) VALUES (7, 1, 10)");
    Execute("INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Type, AnlCrdR_Nmr) VALUES (50, 10, 1)");
    Execute("INSERT INTO XANL (XAnl_CdCrd, XAnl_Lvl, XAnl_RcdR) VALUES (50, 1, 12), (50, 2, 20), (51, 1, 11)");
    EXPECT_EQ(Call<test_quilmar_routines::f_UsedAnalyticsOnly_>(), 0);
    SaveUsedAnalytics(1);
    EXPECT_EQ(Call<test_quilmar_routines::f_UsedAnalyticsOnly_>(), 1);
    EXPECT_EQ(Level(10, kNormal), (std::vector<std::string>{"1 12", "2 1"}));
    SaveUsedAnalytics(0);
    // With the option off again, all three elements and the group return.
    EXPECT_EQ(Level(10, kNormal).size(), 4U);
}

// Once an object of type 26 exists, both the journal and the centre count. Contract 1 passes with
// centre 0 and contract 3 through the granted centre 78; contract 2 fails on centre 77, and
// contract 4 on journal 6, since the user has only journal 5 with document 3.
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

// Row 2 names row 1 as its parent, so row 1 comes back as a group and row 2 as an element, the
// same as for kind 33.
TEST_F(BudgetReferenceSources, KindFortyThreeReadsTheResponsibilityCentres) {
    Execute(
        "INSERT INTO CelmonOtv (CelmonOtv_Rcd, CelmonOtv_Par, CelmonOtv_KrCd, CelmonOtv_Nm) VALUES "
        "(1, 0, 'A', 'Top'), (2, 1, 'B', 'Desk')");
    EXPECT_EQ(Level(43, kNormal), (std::vector<std::string>{"1 2", "2 1"}));
    EXPECT_EQ(Level(43, kNormal), Level(33, kNormal));
}

// Kind 1001 reads the rows whose SprF_CdSpr is 100001. Object 3 lies in 100002, so it does not
// limit kind 1001, but kind 0 asks about every dictionary and finds it.
TEST_F(BudgetReferenceSources, CustomDictionariesCountTheirOwnObjects) {
    Execute(
        "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own, SprF_Cd, SprF_Nm1) VALUES "
        "(100001, 1, 0, 'G', 'Group'), (100001, 2, 1, 'E', 'Element'), (100002, 3, 0, 'X', 'Other')");
    Grant(5, 3);
    EXPECT_EQ(Call<test_quilmar_routines::f_HasAccessObjects_>(5, uint16_t{1001}), 0)
        << "the object is another dictionary's";
    EXPECT_EQ(Call<test_quilmar_routines::f_HasAccessObjects_>(5, uint16_t{0}), 1);
    EXPECT_EQ(Level(1001, kNormal), (std::vector<std::string>{"1 2", "2 1"}));
    // Object 1 belongs to dictionary 100001 and switches its limit on. Element 2 is not granted,
    // so just the group remains.
    Grant(5, 1);
    EXPECT_EQ(Level(1001, kNormal), (std::vector<std::string>{"2 1"}));
}

// A failed check answers 1, the same as finding objects, so the level query keeps its access
// condition and fails on the missing table too.
TEST_F(BudgetReferenceSources, AnAccessCheckThatCannotRunLimitsTheReference) {
    Execute("DROP TABLE UserOuObj");
    EXPECT_EQ(Call<test_quilmar_routines::f_HasAccessObjects_>(4, uint16_t{10}), 1);
    EXPECT_EQ(Level(10, kNormal), (std::vector<std::string>{"failed"})) << "never the whole reference";
    const std::string checkFailed = "Error | SQL statement qSprAcc failed:\nno such table: UserOuObj";
    // Three boxes in order: the direct check above, the check that Level makes itself, then the
    // level's own statement.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{checkFailed, checkFailed,
                                                    "Error | SQL statement CDefaultWorker failed:\nno such table: "
                                                    "UserOuObj"}));
}

// The level loader on each reference: what reaches the level records.
class BudgetLevelLoaders : public BudgetReferenceSources {
protected:
    // Like Level, but keeps whole lines, so parents, codes and names can be compared as well.
    std::vector<std::string> Lines(uint16_t kind, int32_t viewMode = kNormal) {
        char rows[4096] = {};
        if (Call<test_quilmar_routines::f_LevelRows_>(kind, kStructure, viewMode, rows, uint32_t{sizeof rows}) < 0)
            return {"failed"};
        return Split(rows);
    }
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

// A line holds type, record, parent, a further number, then code|name. "1 12 1 2 12|Twelve" is
// element 12 under group 1 with the number 2, taken from SprSP_CdSpr; for kind 1001 that number
// comes from SprF_BDK.
TEST_F(BudgetLevelLoaders, EveryReferenceLoadsItsElementsGroupsAndKinds) {
    struct Case {
        uint16_t kind;
        const char* rows;
        std::vector<std::string> lines;
    };
    // The cases share one database, which works because each kind fills its own table. They also
    // fix some conversions: leading blanks leave the codes, a contract shows its record as code
    // and a name built from number and date, and kind 51 takes just language 1 of dictionary 545.
    const Case cases[] = {
        {10, "", {"1 11 1 0 11|Eleven", "1 12 1 2 12|Twelve", "1 20 0 0 20|Twenty", "2 1 0 0 1|Group"}},
        {9,
         "INSERT INTO DOG (Dog_Rcd, Dog_Num, Dog_DtDog) VALUES (4, 'N5', '2026-03-09')",
         {"1 4 0 0 4|Договор №N5 от 09.03.26"}},
        {25,
         "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_Nm) VALUES (5, '  25', 'Income')",
         {"1 5 0 0 25|Income"}},
        {28,
         "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm, Tuvelo_RcdPar) VALUES (1, ' 2', 'Top', 0), (3, '21', "
         "'Leaf', 1)",
         {"1 3 1 0 21|Leaf", "2 1 0 0 2|Top"}},
        {29,
         "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_Nm, PayEK_RcdPar) VALUES (1, '2000', 'Top', 0), (3, '2110', "
         "'Pay', 1)",
         {"1 3 1 0 2110|Pay", "2 1 0 0 2000|Top"}},
        {33,
         "INSERT INTO CelmonOtv (CelmonOtv_Rcd, CelmonOtv_Par, CelmonOtv_KrCd, CelmonOtv_Nm) VALUES (1, 0, 'A', "
         "'Top'), (2, 1, 'B', 'Desk')",
         {"1 2 1 0 B|Desk", "2 1 0 0 A|Top"}},
        {51,
         "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_Rcd, Spr_Nm) VALUES (545, 1, 7, 70, 'Fund'), (545, 2, 7, "
         "71, 'Other language'), (546, 1, 8, 80, 'Other dictionary')",
         {"1 70 0 0 7|Fund"}},
        {1001,
         "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own, SprF_Cd, SprF_Nm1, SprF_BDK) VALUES (100001, 1, 0, 'G', "
         "'Group', 0), (100001, 2, 1, 'E', 'Element', 2)",
         {"1 2 1 2 E|Element", "2 1 0 0 G|Group"}},
    };
    // Has to precede the loop, as the kind 10 case expects 2 in row 12 and 0 in the others.
    Execute("UPDATE SprSpp SET SprSP_CdSpr = 2 WHERE SprSp_Rcd = 12");
    for (const Case& c : cases) {
        if (c.rows[0] != '\0') Execute(c.rows);
        EXPECT_EQ(Lines(c.kind), c.lines) << "kind " << c.kind;
    }
    EXPECT_EQ(Lines(11), Lines(10));
}

// Here "failed" means a negative count without any failed statement, which is why no box may
// appear. A level with no rows and a kind with no reference give the same answer.
TEST_F(BudgetLevelLoaders, AnEmptyReferenceAnswersFalse) {
    EXPECT_EQ(Lines(29), (std::vector<std::string>{"failed"}));
    Grant(20, 5);  // limited to an element the reference lacks: only groups would remain, and there are none
    EXPECT_EQ(Lines(29), (std::vector<std::string>{"failed"}));
    EXPECT_EQ(Lines(12), (std::vector<std::string>{"failed"})) << "a kind without a reference";
    EXPECT_TRUE(BoxTexts().empty());
}

// Each opening ignores the other's grants: object 12 of type 14 shows just in the read-only one,
// object 11 of type 4 just in the normal one.
TEST_F(BudgetLevelLoaders, TheReadOnlyOpeningListsWhatItsAccessTypeGrants) {
    Grant(14, 12);
    Grant(4, 11);
    EXPECT_EQ(Lines(10, kReadOnly), (std::vector<std::string>{"1 12 1 0 12|Twelve", "2 1 0 0 1|Group"}));
    EXPECT_EQ(Lines(10, kNormal), (std::vector<std::string>{"1 11 1 0 11|Eleven", "2 1 0 0 1|Group"}));
}

TEST_F(BudgetLevelLoaders, JustifiedCodesOrderTheLevel) {
    // Removes the articles from SetUp, so that exactly five rows are ordered.
    Execute("DELETE FROM SprSpp");
    Execute(
        "INSERT INTO SprSpp (SprSp_Rcd, SprSP_Grp, SprSp_Cd, SprSp_Nm) VALUES (1, 0, '100', 'b'), (2, 0, '10', 'c'), "
        "(3, 0, 'ЯЯ', 'a'), (4, 0, 'Я', 'd'), (5, 0, '9', 'e')");
    // Built() sorts its lines; the order is checked through the ids' position instead.
    char ids[256] = {};
    // The second argument picks the order: 0 by code, 1 by name. Codes compare as if right-aligned
    // to a common width, so 9 comes before 10 and 10 before 100, which plain text order would not
    // give.
    ASSERT_EQ(Call<test_quilmar_routines::f_BuiltLevel_>(uint16_t{10}, 0, ids, uint32_t{sizeof ids}), 5);
    // Padded by characters: one character before two, and a digit before a Cyrillic letter.
    EXPECT_STREQ(ids, "5\n4\n2\n3\n1\n") << "9, Я, 10, ЯЯ, 100";
    ASSERT_EQ(Call<test_quilmar_routines::f_BuiltLevel_>(uint16_t{10}, 1, ids, uint32_t{sizeof ids}), 5);
    // The names a, b, c, d, e belong to records 3, 1, 2, 4, 5.
    EXPECT_STREQ(ids, "3\n1\n2\n4\n5\n") << "by name";
}

// Both buffers start with old text, so the second call proves that a missing current record
// empties the fields instead of leaving them as they were. The routine receives no buffer sizes,
// so the arrays must be large enough for whatever it writes.
TEST_F(BudgetReferenceSources, TheCurrentCodeAndNameGoToTheFieldsOrClearThem) {
    char code[241] = "stale";
    char name[241] = "stale";
    Call<test_quilmar_routines::f_CurrentCdNm_>(1, code, name);
    EXPECT_STREQ(code, "7");
    EXPECT_STREQ(name, "Seven");
    Call<test_quilmar_routines::f_CurrentCdNm_>(0, code, name);
    EXPECT_STREQ(code, "");
    EXPECT_STREQ(name, "");
}

}  // namespace
}  // namespace velta::test
