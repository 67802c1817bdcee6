// Reading one row by the key of an index past the table service, and the kernel's list of the
// tables read so.
#include <tuple>

#include "savrel_fixture.h"

namespace velta::test {
namespace {

// T2 (P, Q, R, S): index 1 over P, index 2 over (S, Q) whose S entry takes two bytes; its second
// byte would name R if it were read as a field.
struct T2Row {
    int32_t p;
    int32_t q;
    char r[TextBytes(10)];
    int32_t s;
};
T2Row g_row;
MeroFD g_t2Fields[] = {DataField("P", &g_row.p, kTypeInt32), DataField("Q", &g_row.q, kTypeInt32),
                       DataField("R", g_row.r, kTypeText, 10), DataField("S", &g_row.s, kTypeInt32)};
constexpr FieldList g_t2List = FieldsOf(g_t2Fields);
constexpr uint8_t kTwoByteS = 0x80 | 3;
constexpr uint8_t kT2Indexes[] = {2, 1, Unique(1), 0, 2, Duplicates(2), kTwoByteS, 2, 1};
TableDescr g_t2 = TableDefinition("T2", nullptr, kTableFile, g_t2List, nullptr, kT2Indexes);

class QueryByKeyTest : public SavrelTest {
protected:
    void SetUp() override {
        debug_ = true;
        StartRoutines();
        Host().linker().Table()->flags |= kLinkerFlagSqlProtocol;
        Database().Execute(
            "CREATE TABLE T2 (bookmark INTEGER PRIMARY KEY, P INTEGER, Q INTEGER, R TEXT, S INTEGER);"
            "INSERT INTO T2 (P, Q, R, S) VALUES (1, 10, 'первая', 7), (2, 20, 'вторая', 7), (3, 10, 'третья', 8);");
    }
    // The statement texts run, with their names, from the SQL protocol.
    std::vector<std::string> Statements() { return Rows("SELECT Prot_Name, Prot_Text FROM SqlProt", 2); }
};

TEST_F(QueryByKeyTest, ReadsTheRowOfTheKeyIntoTheTableFields) {
    // S, Q, the answer, and the row read as P|R.
    const std::tuple<int32_t, int32_t, int, std::string> cases[] = {
        {7, 20, 1, "2|вторая"}, {8, 10, 1, "3|третья"}, {8, 20, 0, "-"}};
    for (const auto& [s, q, answer, row] : cases) {
        SCOPED_TRACE(std::to_string(s) + "," + std::to_string(q));
        g_row = {};
        g_row.s = s;
        g_row.q = q;
        EXPECT_EQ(Call<sr::f_QueryByKey_>(&g_t2, uint8_t{2}), answer);
        EXPECT_EQ(answer != 0 ? std::to_string(g_row.p) + "|" + g_row.r : "-", row);
    }
}

TEST_F(QueryByKeyTest, NamesTheStatementAfterTheTableAndRecordsItOnceInAllTables) {
    g_row = {};
    g_row.s = 7;
    g_row.q = 10;
    ASSERT_EQ(Call<sr::f_QueryByKey_>(&g_t2, uint8_t{2}), 1);
    ASSERT_EQ(Call<sr::f_QueryByKey_>(&g_t2, uint8_t{2}), 1);
    EXPECT_EQ(Statements(), std::vector<std::string>(2, "QKey_T2|select P,Q,R,S from T2 where S=:S and Q=:Q"));
    EXPECT_EQ(Rows("SELECT AllTbl_Name, AllTbl_Module FROM AllTables", 2),
              (std::vector<std::string>{"T2|TestSavrelRoutines"}));
}

TEST_F(QueryByKeyTest, IndexZeroReadsTheFirstRowAndAMissingIndexReadsNone) {
    g_row = {};
    g_row.p = 3;
    EXPECT_EQ(Call<sr::f_QueryByKey_>(&g_t2, uint8_t{0}), 1);
    EXPECT_EQ(g_row.p, 1);
    g_row = {};
    g_row.p = 3;
    EXPECT_EQ(Call<sr::f_QueryByKey_>(&g_t2, uint8_t{5}), 0);
    EXPECT_EQ(g_row.q, 0);  // the table's first row is no row of the key
    EXPECT_EQ(Statements(), std::vector<std::string>{"QKey_T2|select P,Q,R,S from T2"});
}

TEST_F(QueryByKeyTest, AnotherModulesBaseIsFoundByTheModulesNameInAnyCase) {
    struct Case {
        const char* module;
        const char* base;
        const char* found;  // the base's own name, "-" for none
    };
    const Case cases[] = {
        {"maltorn", "AllTables", "AllTables"},
        {"MALTORN", "NoSuchBase", "-"},
        {"Nobody", "AllTables", "-"},
        {"testsavrelroutines", "RubRec", "RubRec"},
        // A base named with its module's suffix, when no base has the name itself.
        {"TestSavrelRoutines", "tmKEKV", "tmKEKV_SVT"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.module) + "." + test.base);
        const TableDescr* base = Call<sr::f_FindModuleBase_>(test.module, test.base);
        EXPECT_EQ(base != nullptr ? std::string(base->name) : "-", test.found);
    }
}

}  // namespace
}  // namespace velta::test
