// The budget module's run-time extras through TestQuilmarRoutines: the scaled type of a field, the
// column list of a base, the wait message, the formatted box, the bulk load of a work base and the
// grid lists' refresh wrappers.
#include <string>
#include <vector>

#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "storage/catalogue.h"

namespace velta::test {
namespace {

namespace test_quilmar_routines = decl::test_quilmar_routines;

// Calls the module's helper routines one by one and judges them by three traces: the value
// answered, the calls and boxes in the host's transcript, and the rows left in the work database.
// A test first calls StartRoutines, which fixes the language and station for that run. The
// bulk-load tests then read the database through Count on the service's own connection, which is
// what makes the station's temporary table visible to them. Where a test makes several calls, it
// clears the transcript or restarts the host to keep their traces apart.
class QuilmarExtrasTest : public QuilmarTest {
protected:
    // Language and station go into the configuration before the start. The station also decides
    // the name of the temporary table: 255 is FF in hexadecimal, hence t000000FF.
    void StartRoutines(uint8_t language = 1, uint32_t station = 1) {
        host::HostConfig config = Config("TestQuilmarRoutines");
        config.language = language;
        config.station = station;
        Start("TestQuilmarRoutines", config);
    }
    int64_t Count(const std::string& sql) {
        storage::Statement statement = Service().Catalogue().WorkConnection().Prepare(sql);
        // A query without a row gives -1, which cannot be mistaken for a count of 0.
        return statement.Step() ? statement.ColumnInt(0) : -1;
    }
    // The station's temporary table, left in this connection's temporary schema.
    int64_t TemporaryTables() { return Count("select count(*) from sqlite_temp_master where name = 't000000FF'"); }
};

TEST_F(QuilmarExtrasTest, AFieldTakesTheScaledTypeAndTheDecimalsButATextIsRefused) {
    struct Case {
        uint32_t type;
        uint8_t decimals;
        uint32_t typeAfter;
        uint8_t decimalsAfter;
        std::vector<std::string> boxes;
    };
    const std::string refused = "Ошибка SetFieldScale | Поле: sFld - не числовое";
    const Case cases[] = {
        {19, 0, 82, 2, {}},
        {2, 0, 86, 2, {}},
        {20, 6, 89, 2, {}},
        {17, 0, 80, 2, {}},
        {kTypeSum, 6, kTypeSum, 2, {}},
        {kTypeText, 0, kTypeText, 0, {refused}},
        {kTypeBytes, 3, kTypeBytes, 3, {refused}},
    };
    StartRoutines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // One start serves all the cases, so boxes from the previous field must go before this one
        // is judged.
        Host().transcript().Clear();
        int64_t storage = 0;
        MeroFD field = DataField("sFld", &storage, c.type, 8, c.decimals);
        // The routine changes the field in place and answers the same pointer, also when it
        // refuses. A refused field keeps both its type and its decimals, while a kTypeSum field
        // keeps its type and still takes the 2 decimals.
        EXPECT_EQ(Call<test_quilmar_routines::f_SetFieldScale_>(&field, 2), &field);
        EXPECT_EQ(field.type, c.typeAfter);
        EXPECT_EQ(int{field.decimals}, int{c.decimalsAfter});
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

TEST_F(QuilmarExtrasTest, TheColumnListNamesTheBasesFieldsAndBindsThemInOrder) {
    StartRoutines();
    int32_t a = 0, b = 0, c = 0;
    MeroFD fields[] = {DataField("a", &a, kTypeInt32), DataField("b", &b, kTypeInt32), DataField("c", &c, kTypeInt32)};
    const FieldList list = FieldsOf(fields);
    TableDescr base;
    base.name = "Shape";
    base.fields = list;
    char text[64] = {};
    // One slot more than there are fields: the answer of 3 counts the fields bound, not the room
    // given.
    MeroFD* bound[4] = {};
    EXPECT_EQ(Call<test_quilmar_routines::f_CopyPicFields_>(&base, text, sizeof text, bound, size_t{4}), 3);
    EXPECT_STREQ(text, "a, b, c");
    EXPECT_EQ(std::vector<MeroFD*>(bound, bound + 3), (std::vector<MeroFD*>{&fields[0], &fields[1], &fields[2]}));
    EXPECT_TRUE(Boxes().empty());

    // The buffer still holds "a, b, c" from the first call, so the empty text below shows that the
    // refusal clears it.
    EXPECT_EQ(Call<test_quilmar_routines::f_CopyPicFields_>(static_cast<TableDescr*>(nullptr), text, sizeof text, bound,
                                                            size_t{4}),
              0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Не задана база данных, для копирования полей!"});
}

TEST_F(QuilmarExtrasTest, TheWaitMessageWithoutATextSaysWaitInTheUsersLanguage) {
    struct Case {
        uint8_t language;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {2, nullptr, "KAVUNE.s_StartCoffee_(\"Очікуйте\")"},
        {1, nullptr, "KAVUNE.s_StartCoffee_(\"Ожидайте\")"},
        {1, "Загрузка", "KAVUNE.s_StartCoffee_(\"Загрузка\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        StartRoutines(c.language);
        Call<test_quilmar_routines::f_WaitMsgStart_>(c.text);
        EXPECT_EQ(CallsOf("KAVUNE.s_StartCoffee_("), std::vector<std::string>{c.shown});
        // The language is fixed at the start, so each case needs a host of its own. The framework
        // runs TearDown again after the body, when the host is already down.
        TearDown();
    }
}

// 600 two-byte characters do not fit 1,024 bytes: the text ends at the last whole character.
TEST_F(QuilmarExtrasTest, TheFormattedBoxIsCutAtAWholeCharacterWithin1024Bytes) {
    StartRoutines();
    std::string longText;
    // In UTF-8 this letter takes two bytes, which makes the text 1,200 bytes long.
    for (int i = 0; i < 600; ++i) longText += "я";
    EXPECT_EQ(Call<test_quilmar_routines::f_MessBoxFmt_>("Итог", "строка"), 1);
    Call<test_quilmar_routines::f_MessBoxFmt_>("Итог", longText.c_str());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title + " | " + boxes[0].text, "Итог | строка");
    // 1,022 bytes are 511 whole letters. A 512th would fill all 1,024 and leave no room for a
    // terminating zero.
    EXPECT_EQ(boxes[1].text, longText.substr(0, 1022));
}

TEST_F(QuilmarExtrasTest, AnEmptyOrClosedWorkBaseLoadsNothingAndRunsNoStatement) {
    StartRoutines();
    for (int32_t open : {1, 0}) {
        SCOPED_TRACE(open);
        Host().transcript().Clear();
        // With no rows the load answers 1 whether the base is open or not: nothing to load counts
        // as success. The null pointer goes with a count of 0.
        EXPECT_EQ(Call<test_quilmar_routines::f_BulkLoadSums_>(static_cast<const int64_t*>(nullptr), 0, open), 1);
        EXPECT_TRUE(CallsOfAny({"MALTORN.s_CommutateSQLTextC_(", "MALTORN.s_SQLAppendDatasetColumnsSTL_("}).empty());
        EXPECT_EQ(Count("select count(*) from BdjParam"), 0);
    }
}

TEST_F(QuilmarExtrasTest, TheRowsGoOverInOneInsertSelectFromTheStationsTemporaryTable) {
    StartRoutines(1, 255);
    // The last sum is above 2 to the power 53 and odd, so a detour through a double would change
    // it.
    const int64_t sums[] = {1'500'000, -1, 12'345'678'901'234'567};
    Host().transcript().Clear();
    EXPECT_EQ(Call<test_quilmar_routines::f_BulkLoadSums_>(sums, 3, 1), 1);
    const auto statements = CallsOf("MALTORN.s_CommutateSQLTextC_(");
    // Three rows, yet a single statement: the insert does not run once per row.
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_NE(statements[0].find("insert into BdjParam(Bdj_Rcd,BdjP_DateB,"), std::string::npos) << statements[0];
    EXPECT_NE(statements[0].find(") select Bdj_Rcd,BdjP_DateB,"), std::string::npos) << statements[0];
    EXPECT_NE(statements[0].find(" from t000000FF"), std::string::npos) << statements[0];
    EXPECT_EQ(CallsOf("MALTORN.s_RegisterFirmSQLTable_("),
              std::vector<std::string>{"MALTORN.s_RegisterFirmSQLTable_(\"t000000FF\")"});
    EXPECT_EQ(Count("select count(*) from BdjParam where Bdj_Rcd = 7"), 3);
    // The comparison gives 1 or 0 per row, so the sum counts the rows that kept the large amount
    // to the last digit.
    EXPECT_EQ(Count("select sum(BdjP_Sm = 12345678901234567) from BdjParam"), 1);
    EXPECT_EQ(TemporaryTables(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QuilmarExtrasTest, AFailingInsertAnswersFalseAndLeavesNoTemporaryTable) {
    StartRoutines(1, 255);
    // The target table does not exist, so the insert fails after the routine has been given a row.
    // The temporary table must be gone all the same.
    EXPECT_EQ(Call<test_quilmar_routines::f_BulkLoadInto_>("NoSuchTable", int64_t{5}), 0);
    EXPECT_EQ(TemporaryTables(), 0);
    // Looks in the main schema too, in case the table was created there and not as a temporary
    // one.
    EXPECT_EQ(Count("select count(*) from sqlite_master where name = 't000000FF'"), 0);
}

// Another copy running on the same workstation has a table of the same name: its rows are neither
// read nor changed, as the temporary table is this connection's own.
TEST_F(QuilmarExtrasTest, AnotherCopysTableOfTheSameNameIsNeitherReadNorChanged) {
    StartRoutines(1, 255);
    // "where 0" matches no row, so this copies the columns alone into a permanent table.
    Service().Catalogue().WorkConnection().Execute(
        "create table t000000FF as select Bdj_Rcd, BdjP_DateB, BdjP_DateE, BdjCh_Rcd, BdjP_Sm, BdjP_Owner, BdjP_Add,"
        " BdjK_Rcd, BdjP_Anl from BdjParam where 0");
    Service().Catalogue().WorkConnection().Execute(
        "insert into t000000FF (Bdj_Rcd, BdjCh_Rcd, BdjP_Sm) values (99, 1, 5)");
    const int64_t sums[] = {1, 2};
    EXPECT_EQ(Call<test_quilmar_routines::f_BulkLoadSums_>(sums, 2, 1), 1);
    // Two rows, not three: record 99 of the other table did not come along.
    EXPECT_EQ(Count("select count(*) from BdjParam"), 2);
    // The main prefix matters, because SQLite looks up a bare name in the temporary schema first.
    EXPECT_EQ(Count("select count(*) from main.t000000FF"), 1);
}

TEST_F(QuilmarExtrasTest, TheGridListRefreshesPassTheirSecondArgument) {
    StartRoutines();
    Call<test_quilmar_routines::f_DsrxRefresh_>(0);
    Call<test_quilmar_routines::f_DsrxRefresh_>(1);
    // The calls are recorded in order, with the pointer shown as "ptr", so the second argument is
    // what tells them apart.
    EXPECT_EQ(CallsOf("KAVUNE.s_DSRX_Refresh_("),
              (std::vector<std::string>{"KAVUNE.s_DSRX_Refresh_(ptr, 0)", "KAVUNE.s_DSRX_Refresh_(ptr, 1)"}));
}

}  // namespace
}  // namespace velta::test
