// Named SQL statements through TestQueries: rows read like a table, parameters by name, the
// system parameters, the data source, failures reported and answered with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/transcript.h"
#include "platform/objects.h"
#include "queries_fixture.h"
#include "sqldata/sql_data.h"

namespace velta::test {
namespace {

// Exercises named SQL statements from the module's exports down to SQLite and back. Most tests
// prepare a text, execute it, and compare Rows, which prints the id, name and station of each row,
// with an exact string. Parameters live in storage that the module exposes by pointer, so a test
// changes a value between executions without preparing again. A second prepare needs q_Close_ and
// q_Fill_ in between. Failures are observed as an answer of 0 together with the text of the
// message box.
TEST_F(QueriesTest, RowsComeBackThroughTheTableServiceWithParametersByName) {
    Start();
    *Call<test_queries::q_Min_>() = 2;
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "2 Другий   42\n3 third 42\n");
    EXPECT_EQ(Host().platform().baseService().Count(Call<test_queries::q_DataSet_>(), 4), 2);
    // The lists keep the caller's descriptors: a new value and a new execution give new rows.
    *Call<test_queries::q_Min_>() = 3;
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "3 third 42\n");
    EXPECT_EQ(CountCalls("MALTORN.s_SetReadNolock_(1)"), 1u);
    EXPECT_EQ(CountCalls(std::string("MALTORN.s_CommutateSQLTextC_(\"") + kSelect + "\")"), 1u);
}

// A stored-procedure call goes to the server as it is written, braced when it is not, and binds
// no system parameter: the procedure sees :SQL_STATION as NULL.
TEST_F(QueriesTest, AProcedureCallIsSentUnchangedWithoutSystemParameters) {
    Start();
    Host().sqlData().procedures().Register("spItems", [](sqlite3*, const std::vector<sql::CallValue>& arguments) {
        const bool noStation = std::holds_alternative<std::nullptr_t>(arguments.at(1));
        return sql::ProcedureResult{{"Item_Id", "Item_Name", "Item_Station"},
                                    {{arguments.at(0), std::string("call"), std::int64_t{noStation ? 0 : 1}}},
                                    {}};
    });
    *Call<test_queries::q_Min_>() = 2;
    for (const char* text : {"spItems( :Item_Min, :SQL_STATION )", "{call spItems( :Item_Min, :SQL_STATION )}"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(Call<test_queries::q_PrepareCall_>("QCall", text, nullptr), 1);
        ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
        EXPECT_EQ(Rows(), "2 call 0\n");
        Call<test_queries::q_Close_>();
        Call<test_queries::q_Fill_>();
    }
    // The same call with an explicit data source in place of null; the loop's last close and
    // refill left the query ready for it.
    ASSERT_EQ(
        Call<test_queries::q_PrepareCall_>("QCall", "spItems( :Item_Min, :SQL_STATION )", "DSQ=QZSRV:DAT\\FIRM_007"),
        1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "2 call 0\n");
    // Neither host call happens for a procedure text, while a plain select makes each of them once
    // per prepare.
    EXPECT_EQ(CountCalls("MALTORN.s_SetReadNolock_(1)"), 0u);
    EXPECT_EQ(CountCalls("MALTORN.s_CommutateSQLTextC_(\"spItems( :Item_Min, :SQL_STATION )\")"), 0u);
}

TEST_F(QueriesTest, OutputParametersTakeTheFirstRowsColumnOfTheirName) {
    Start();
    int32_t* out = Call<test_queries::q_AddOut_>(0);
    *out = 99;  // an output parameter is not bound: :Item_Out reads NULL
    // With :Item_Out null the expression gives Id * 10, so the rows from id 2 on yield 20 and 30,
    // and the first row's 20 is stored. Had the 99 been bound, the result would be 119. The alias
    // ITEM_OUT differs in case from the parameter, so the match by name ignores case.
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QOut",
                                             "SELECT Id AS Item_Id, {fn IFNULL(:Item_Out, 0)} + Id * 10 AS ITEM_OUT "
                                             "FROM Items WHERE Id >= :Item_Min ORDER BY Id"),
              1);
    *Call<test_queries::q_Min_>() = 2;
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(*out, 20);

    Call<test_queries::q_Close_>();
    Call<test_queries::q_Fill_>();
    // The pointer is taken anew because the parameter is added again after the refill. Here 7 goes
    // in, and 7 + 1 comes back into the same storage.
    out = Call<test_queries::q_AddOut_>(1);
    *out = 7;  // an input-output parameter is bound as well
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QInOut", "SELECT :Item_Out + 1 AS Item_Out"), 1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(*out, 8);
}

TEST_F(QueriesTest, AnIndexDefinedOnTheResultOrdersItsRows) {
    Start();
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    TableDescr* dataSet = Call<test_queries::q_DataSet_>();
    auto& service = Host().platform().baseService();
    // An index number is unknown to the data set until DefineIndex, and SetIndex then makes it the
    // reading order. The statement is not executed again: the rows already fetched come back in
    // the new order, despite the ORDER BY Id of the text.
    EXPECT_EQ(service.HasIndex(dataSet, 1), 0);
    ASSERT_EQ(service.DefineIndex(dataSet, 1, "Item_Name"), 1);
    EXPECT_EQ(service.HasIndex(dataSet, 1), 1);
    ASSERT_EQ(service.SetIndex(dataSet, 1), 1);
    // VNOCASE orders Latin before Cyrillic.
    EXPECT_EQ(Rows(), "3 third 42\n2 Другий   42\n1 Перший 42\n");
}

TEST_F(QueriesTest, TheDataSourceNamesTheFirm) {
    Start();
    EXPECT_STREQ(Call<test_queries::q_DataSource_>(), "DSQ=QZSRV:DAT\\FIRM_007");
    // The firm is read at each call, so a change shows without a restart. Zero drops the firm part
    // altogether, and other numbers are padded to three digits: 7 gives 007 and 12 gives 012.
    Host().systemInfo().firm = 0;
    EXPECT_STREQ(Call<test_queries::q_DataSource_>(), "DSQ=QZSRV:DAT");
    Host().systemInfo().firm = 12;
    EXPECT_STREQ(Call<test_queries::q_DataSource_>(), "DSQ=QZSRV:DAT\\FIRM_012");
}

TEST_F(QueriesTest, ASecondPrepareWithoutCloseAnswersZeroAndKeepsTheFirstStatement) {
    Start();
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
    // The refusal must not disturb the open query: the following execution still returns the three
    // rows of QItems, not the 9 of QOther.
    EXPECT_EQ(Call<test_queries::q_Prepare_>("QOther", "SELECT 9 AS Item_Id"), 0);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "1 Перший 42\n2 Другий   42\n3 third 42\n");
}

// The five system parameters are made once per data set and freed with it.
TEST_F(QueriesTest, ManyExecutionsLeaveNoDescriptorsOrDataSetsBehind) {
    Start();
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
    // Repeating the execution makes a leak visible: descriptors made per execution would number
    // thousands here instead of five.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    const auto* manager = static_cast<host::DataManagerObject*>(Call<test_queries::q_DataManager_>());
    EXPECT_EQ(manager->DescriptorCount(), 5u);
    EXPECT_EQ(Host().sqlData().DatasetCount(), 1u);
    Call<test_queries::q_Close_>();
    // The manager pointer was fetched before the close and is used after it, so the manager has to
    // outlive the data set whose descriptors it gave up.
    EXPECT_EQ(manager->DescriptorCount(), 0u);
    EXPECT_EQ(Host().sqlData().DatasetCount(), 0u);
}

// SQLite prepares a kept statement again when its table changed; the data set takes the columns of
// the new preparation, and a new query of the text takes the same statement from the connection.
TEST_F(QueriesTest, AKeptStatementReadsItsTableAsAlteredSince) {
    Start();
    Sql("CREATE TABLE Pairs (Item_Id INTEGER, Item_Name TEXT); INSERT INTO Pairs VALUES (1, 'one'), (2, 'two')");
    constexpr const char* kPairs = "SELECT * FROM Pairs WHERE Item_Id >= :Item_Min";
    *Call<test_queries::q_Min_>() = 2;
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QPairs", kPairs), 1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    // Pairs has no station column yet, and a column that the result lacks reads as 0.
    EXPECT_EQ(Rows(), "2 two 0\n");
    // Existing rows take the default 5 of the new column. The next execution follows without a
    // prepare, so the 5 can appear only if the columns are matched again.
    Sql("ALTER TABLE Pairs ADD COLUMN Item_Station INTEGER NOT NULL DEFAULT 5");
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "2 two 5\n");
    Call<test_queries::q_Close_>();
    Call<test_queries::q_Fill_>();
    // The rename moves 'two' to Item_Text, and the new Item_Name is null in the old rows. The
    // expected "2  5" has an empty name; columns kept by their old position would still print
    // "two".
    Sql("ALTER TABLE Pairs RENAME COLUMN Item_Name TO Item_Text; ALTER TABLE Pairs ADD COLUMN Item_Name TEXT");
    EXPECT_EQ(ExecAndRead(kPairs, 2), "2  5\n");
}

// A kept query serves every use of its text with the storage of that use, follows its table's
// changes, gives a nested use a query of its own, and goes with its module.
TEST_F(QueriesTest, AKeptQueryReadsIntoEachUsesStorageAndGoesWithItsModule) {
    Start();
    // A nestedId of 0 runs the outer read alone; another value reads a second name while the first
    // use of the same query is still open.
    const auto name = [this](int32_t id, int32_t nestedId = 0) {
        char out[256];
        Call<test_queries::q_KeptName_>(id, nestedId, out, static_cast<int>(sizeof out));
        return std::string(out);
    };
    EXPECT_EQ(name(1), "Перший");
    EXPECT_EQ(name(3), "third");
    // No row has id 4, and the export answers "-" for that.
    EXPECT_EQ(name(4), "-");
    EXPECT_EQ(Host().sqlData().DatasetCount(), 1u);
    // The nested read must not overwrite the outer one's storage, hence both names in the answer.
    // The data set count is back at 1 afterwards, so the extra query of the nested use does not
    // stay.
    EXPECT_EQ(name(1, 3), "Перший third");
    EXPECT_EQ(Host().sqlData().DatasetCount(), 1u);
    // The text of the kept query is unchanged, but its Name now means the added column, where
    // existing rows hold 'new'.
    Sql("ALTER TABLE Items RENAME COLUMN Name TO OldName; ALTER TABLE Items ADD COLUMN Name TEXT DEFAULT 'new'");
    EXPECT_EQ(name(2), "new");
    ASSERT_EQ(Host().loader().Unload("TestQueries"), 1);
    EXPECT_EQ(Host().sqlData().DatasetCount(), 0u);
}

// A text's address that holds another text by the next use (a buffer the caller fills anew) gets
// the query of that other text.
TEST_F(QueriesTest, AKeptQueryServesTheTextAnAddressHoldsNow) {
    Start();
    const auto name = [this](const char* text) {
        char out[256];
        Call<test_queries::q_KeptNameBy_>(text, 1, out, static_cast<int>(sizeof out));
        return std::string(out);
    };
    char text[128] = "SELECT Name AS Item_Name FROM Items WHERE Id = :Item_Id";
    EXPECT_EQ(name(text), "Перший");
    // Overwrites the buffer in place, so the address stays the same while the text differs; a
    // lookup by address alone would return the name without the '>'.
    std::snprintf(text, sizeof text, "%s", "SELECT '>' || Name AS Item_Name FROM Items WHERE Id = :Item_Id");
    EXPECT_EQ(name(text), ">Перший");
    std::snprintf(text, sizeof text, "%s", "SELECT Name AS Item_Name FROM Items WHERE Id = :Item_Id");
    EXPECT_EQ(name(text), "Перший");
    // The third use carries the first text again and finds its query still kept, so two texts make
    // two data sets, not three.
    EXPECT_EQ(Host().sqlData().DatasetCount(), 2u);
}

// A run that fails in the middle of its rows leaves the statement reset for the next run.
TEST_F(QueriesTest, AStatementThatFailedAmidItsRowsRunsAgain) {
    Start();
    // The malformed json('{') is evaluated only for id 2, and the rows are ordered by id, so row 1
    // has already been delivered when the statement fails. The second run starts at id 3 and never
    // reaches the bad row.
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QJson",
                                             "SELECT Id AS Item_Id, CASE WHEN Id = 2 THEN json('{') ELSE Name END "
                                             "AS Item_Name FROM Items WHERE Id >= :Item_Min ORDER BY Id"),
              1);
    *Call<test_queries::q_Min_>() = 1;
    EXPECT_EQ(Call<test_queries::q_Execute_>(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SQL statement QJson failed:\nmalformed JSON"});
    *Call<test_queries::q_Min_>() = 3;
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "3 third 0\n");
}

// A batch runs in a savepoint: a parameter refused after its first statement ran undoes that one
// and leaves no transaction open.
TEST_F(QueriesTest, ABatchWhoseParameterIsRefusedUndoesItsStatements) {
    Start();
    // The largest 64-bit integer as an amount with two decimals lies outside the range the binder
    // accepts, so the refusal comes from binding and not from the SQL.
    int64_t amount = INT64_MAX;
    MeroFD bad = DataField("Item_Bad", &amount, kTypeSum, 0, 2);
    Call<test_queries::q_AddParam_>(&bad);
    // The first UPDATE has no parameter and can run before Item_Bad is needed by the second. Row 1
    // reading "Перший" at the end, and not 'a', shows that it was undone.
    ASSERT_EQ(
        Call<test_queries::q_Prepare_>(
            "QBatch", "UPDATE Items SET Name = 'a' WHERE Id = 1; UPDATE Items SET Name = 'b' WHERE Id = :Item_Bad"),
        1);
    EXPECT_EQ(Call<test_queries::q_Execute_>(), 0);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"SQL statement QBatch failed:\nparameter Item_Bad cannot be bound: "
                                       "amount 9223372036854775807 (scaled by 10^2) is outside the exact range"});
    EXPECT_FALSE(Host().platform().baseService().Catalogue().WorkConnection().InTransaction());
    Call<test_queries::q_Close_>();
    Call<test_queries::q_Fill_>();
    EXPECT_EQ(ExecAndRead(kSelect, 1), "1 Перший 42\n2 Другий   42\n3 third 42\n");
}

TEST_F(QueriesTest, TheSystemParametersTakeTheValuesOfEachExecution) {
    Start();
    // Packs four parameters into one number whose digits do not overlap. For user 5 the firm is
    // 15, the site 6 and the language 2: 5000000 + 15000 + 60 + 2 = 5015062. User 6 gives 6016072
    // from the same prepared statement, so values kept from the first execution would show.
    constexpr const char* kSystem =
        "SELECT :SQL_USER * 1000000 + :SQL_FIRM * 1000 + :SQL_CDSTE * 10 + :SQL_LNGWIN AS Item_Id, "
        ":SQL_STATION AS Item_Station";
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QSystem", kSystem), 1);
    SystemInfo& info = Host().systemInfo();
    for (uint32_t user : {5u, 6u}) {
        info.user = user;
        info.firm = user + 10;
        info.site = user + 1;
        info.language = 2;
        ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
        EXPECT_EQ(Rows(), std::to_string(user * 1000000 + (user + 10) * 1000 + (user + 1) * 10 + 2) + "  42\n");
    }
}

TEST_F(QueriesTest, AnOptedOutQueryBindsNoSystemParameter) {
    Start();
    // The choice is made before the prepare. :SQL_STATION then stays null and prints as 0, and the
    // manager holds no descriptors instead of the usual five.
    Call<test_queries::q_OptOut_>(1);
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "1 Перший 0\n2 Другий   0\n3 third 0\n");
    EXPECT_EQ(static_cast<host::DataManagerObject*>(Call<test_queries::q_DataManager_>())->DescriptorCount(), 0u);
}

// The parameters are matched to a new text again, even when the lists stay the same.
TEST_F(QueriesTest, ANewTextBindsItsOwnParameters) {
    Start();
    // Item_Max is in the lists from the start although the first text does not mention it; an
    // unused parameter causes no failure.
    int32_t max = 2;
    MeroFD maxField = DataField("Item_Max", &max, kTypeInt32);
    Call<test_queries::q_AddParam_>(&maxField);
    *Call<test_queries::q_Min_>() = 3;
    ASSERT_EQ(
        Call<test_queries::q_Prepare_>("QItems", "SELECT Id AS Item_Id FROM Items WHERE Id >= :Item_Min ORDER BY Id"),
        1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Rows(), "3  0\n");
    IMeroDataset* dataset = nullptr;
    // QueryInterface hands out a counted reference, which the Release below gives back once the
    // text is set. Going to the data set directly replaces the text without a close, so the
    // parameter lists remain as they were.
    ASSERT_EQ(static_cast<IMeroTable*>(Call<test_queries::q_DataSet_>()->openTable)
                  ->QueryInterface(IID_IMeroDataset, reinterpret_cast<void**>(&dataset)),
              S_OK);
    ASSERT_EQ(dataset->SetText(Call<test_queries::q_DataSource_>(),
                               "SELECT Id AS Item_Id FROM Items WHERE Id <= :Item_Max ORDER BY Id", 0),
              0);
    dataset->Release();
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    // Item_Min is still 3, yet rows 1 and 2 come back: the new text is filtered by Item_Max = 2
    // alone.
    EXPECT_EQ(Rows(), "1  0\n2  0\n");
}

TEST_F(QueriesTest, AFailingStatementShowsItsReportAndAnswersZero) {
    Start();
    // An unknown column is found while preparing, so this fails before any execution, and the
    // failed prepare closes the query itself. That is why a refill without q_Close_ is enough
    // below.
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QBroken", "SELECT Missing FROM Items"), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SQL statement QBroken failed:\nno such column: Missing"});
    EXPECT_EQ(Call<test_queries::q_DataSet_>(), nullptr);  // the query was closed

    Call<test_queries::q_Fill_>();
    ASSERT_EQ(
        Call<test_queries::q_Prepare_>("QInsert", "INSERT INTO Items (Id, Name) VALUES (CAST('x' AS INT) / 0, NULL)"),
        1);
    // The INSERT is valid when prepared, and SQLite answers a division by zero with null, not an
    // error. Dropping the table is what makes the execution fail.
    Sql("DROP TABLE Items");
    EXPECT_EQ(Call<test_queries::q_Execute_>(), 0);
    ASSERT_EQ(BoxTexts().size(), 2u);
    // Compares the beginning of the report alone, leaving the engine's own message open.
    EXPECT_EQ(BoxTexts()[1].rfind("SQL statement QInsert failed:\n", 0), 0u) << BoxTexts()[1];
}

// A parameter the data set cannot bind fails the execution with a report naming the statement
// and the parameter.
TEST_F(QueriesTest, ARefusedParameterIsReportedAndAnswersZero) {
    Start();
    int64_t amount = INT64_MAX;
    int32_t value = 5;
    struct Case {
        MeroFD param;
        const char* report;
    };
    // Three reasons for a refusal: a value out of range, a type code the binder does not know
    // (0x99 is 153 in the report) and a descriptor without storage. The prepare succeeds in each
    // case, because values are looked at on execution.
    const Case cases[] = {
        {DataField("Item_Bad", &amount, kTypeSum, 0, 2),
         "SQL statement QBad failed:\nparameter Item_Bad cannot be bound: amount 9223372036854775807 (scaled by "
         "10^2) is outside the exact range"},
        {DataField("Item_Bad", &value, 0x99),
         "SQL statement QBad failed:\nparameter Item_Bad cannot be bound: unknown type 153"},
        {DataField("Item_Bad", nullptr, kTypeInt32),
         "SQL statement QBad failed:\nparameter Item_Bad cannot be bound: no storage"},
    };
    // Each case is copied, since the cases are const and q_AddParam_ gets a pointer to a
    // descriptor; the copy lives until the end of the pass, past the execution that reads it.
    for (Case c : cases) {
        SCOPED_TRACE(c.report);
        // Clears the earlier reports so that BoxTexts holds just the one of this case.
        Host().transcript().Clear();
        Call<test_queries::q_Close_>();
        Call<test_queries::q_Fill_>();
        Call<test_queries::q_AddParam_>(&c.param);
        ASSERT_EQ(Call<test_queries::q_Prepare_>(
                      "QBad", "SELECT Id AS Item_Id FROM Items WHERE Id >= :Item_Min OR Id = :Item_Bad"),
                  1);
        EXPECT_EQ(Call<test_queries::q_Execute_>(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.report});
    }
}

TEST_F(QueriesTest, AnEmptyTextAnswersZeroAfterCreatingTheDataSet) {
    Start();
    // Unlike a statement with an error, an empty text shows no box and leaves the data set in
    // place.
    EXPECT_EQ(Call<test_queries::q_Prepare_>("QEmpty", ""), 0);
    EXPECT_NE(Call<test_queries::q_DataSet_>(), nullptr);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(QueriesTest, ExecScriptAnswersTheStatementsResult) {
    Start();
    // The '+' has to be rewritten into a string join here: SQLite's own + would add numbers and
    // not give "xthird".
    EXPECT_EQ(Call<test_queries::q_ExecScript_>("UPDATE Items SET Name = 'x' + Name WHERE Id = 3"), 1);
    EXPECT_EQ(Call<test_queries::q_ExecScript_>("UPDATE Nowhere SET Name = 'x'"), 0);
    EXPECT_EQ(ExecAndRead(kSelect, 3), "3 xthird 42\n");
    EXPECT_EQ(Host().sqlData().DatasetCount(), 0u);
}

TEST_F(QueriesTest, InDebugModeTheLinkersFlagAsksForTheSqlProtocol) {
    host::HostConfig config = TestConfig();
    config.debug = true;
    Start(config);
    auto protocolNotes = [this] {
        const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        return std::count(notes.begin(), notes.end(), std::string("protocol: ") + kSelect);
    };
    ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(protocolNotes(), 0);
    // No row in sqlite_master means that the SqlProt table does not exist yet; debug mode without
    // the linker's flag does not create it.
    EXPECT_FALSE(Host()
                     .platform()
                     .baseService()
                     .Catalogue()
                     .WorkConnection()
                     .Prepare("SELECT 1 FROM sqlite_master WHERE name = 'SqlProt'")
                     .Step());

    // The flag is set after the prepare and takes effect at the next execution, which writes one
    // note and one record.
    Host().linker().Table()->flags |= kLinkerFlagSqlProtocol;
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(protocolNotes(), 1);
    auto& database = Host().platform().baseService().Catalogue().WorkConnection();
    auto record = database.Prepare("SELECT Prot_Name, Prot_Text, Prot_Module, Prot_Rows, Prot_Station FROM SqlProt");
    ASSERT_TRUE(record.Step());
    EXPECT_EQ(record.Column(0), storage::SqlValue(std::string("QItems")));
    EXPECT_EQ(record.Column(1), storage::SqlValue(std::string(kSelect)));
    EXPECT_EQ(record.Column(2), storage::SqlValue(std::string("TestQueries")));
    // The record holds the number of rows in the result, here the three of Items, and the station
    // 42 from the configuration.
    EXPECT_EQ(record.ColumnInt(3), 3);
    EXPECT_EQ(record.ColumnInt(4), 42);
    EXPECT_FALSE(record.Step());
    EXPECT_EQ(Rows(), "1 Перший 42\n2 Другий   42\n3 third 42\n");  // counting left the rows readable
}

// Each rewrite rule, run through the query classes on the firm's data source.
TEST_F(QueriesTest, RewrittenStatementsDoWhatTheServerDid) {
    Start();
    struct Case {
        const char* rule;
        const char* setup;  // run through EXECSCRIPT first, or null
        const char* select;
        const char* rows;
    };
    // The cases share one table and depend on their order. In the UPDATE, ids 1 and 2 have a
    // successor to join and become 'j', while 3 has none. The MERGE then finds id 3 and renames it
    // to 'm', and inserts 4 as 'n'. In the comparison case the stored name of row 2 has trailing
    // blanks and the literal has not, and for row 1 it is the reverse.
    const Case cases[] = {
        {"TOP(1) takes the first row of the ORDER BY", nullptr,
         "SELECT TOP(1) Id AS Item_Id, Name AS Item_Name FROM Items ORDER BY Id DESC", "3 third 0\n"},
        {"{d} matches the empty date", nullptr,
         "SELECT Id AS Item_Id FROM Items WHERE Dt = {d '1876-12-31'} AND Id = 1", "1  0\n"},
        {"'+' joins strings", nullptr, "SELECT Id AS Item_Id, 'a' + Name + 'b' AS Item_Name FROM Items WHERE Id = 3",
         "3 athirdb 0\n"},
        {"comparisons ignore Cyrillic case and trailing blanks", nullptr,
         "SELECT Id AS Item_Id FROM Items WHERE Name = 'ДРУГИЙ' OR Name = 'пЕРШИЙ   '", "1  0\n2  0\n"},
        {"UPDATE ... FROM with the target in the join",
         "UPDATE i SET Name = 'j' FROM Items i JOIN Items k ON k.Id = i.Id + 1",
         "SELECT Id AS Item_Id, Name AS Item_Name FROM Items ORDER BY Id", "1 j 0\n2 j 0\n3 third 0\n"},
        {"MERGE updates matched and inserts unmatched rows",
         "MERGE INTO Items AS t USING (SELECT 3 AS Id, 'm' AS Name UNION ALL SELECT 4, 'n') AS s ON t.Id = s.Id "
         "WHEN MATCHED THEN UPDATE SET Name = s.Name WHEN NOT MATCHED THEN INSERT (Id, Name) VALUES (s.Id, s.Name);",
         "SELECT Id AS Item_Id, Name AS Item_Name FROM Items WHERE Id >= 3 ORDER BY Id", "3 m 0\n4 n 0\n"},
    };
    Call<test_queries::q_OptOut_>(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        if (c.setup) {
            ASSERT_EQ(Call<test_queries::q_ExecScript_>(c.setup), 1);
        }
        EXPECT_EQ(ExecAndRead(c.select), c.rows);
        // Opts out again for the next case, because ExecAndRead has closed and refilled the query.
        Call<test_queries::q_OptOut_>(1);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace velta::test
