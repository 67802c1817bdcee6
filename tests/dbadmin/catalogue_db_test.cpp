// The host's database interface on real data sources: connect-parameter lists, the connection of
// a catalogue, its tables listed and dropped; the data manager's bases over its tables and over
// table files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "host_fixture.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "platform/database/db_object.h"
#include "platform/database/server_statement.h"
#include "platform/objects.h"
#include "platform/platform.h"
#include "sqldata/sql_data.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/utf8.h"

namespace velta::host {
namespace {

// Both constants lead to one catalogue: the list's name is the data path with its backslashes
// replaced, so C:\velta\dat becomes C:_velta_dat. Connecting through the list is what makes calls
// that name the path succeed.
constexpr const char* kList = "C:_velta_dat";
constexpr const char* kDataSource = "DSQ=C:\\velta\\dat";

// Gives each test its own host, SQLite database and ODBC data source. Nothing is connected yet
// after SetUp: a test calls ConnectCatalogue itself, so it can also check what an unconnected
// catalogue answers.
class CatalogueDb : public test::HostTest {
protected:
    // The host starts first because its configuration supplies the folder of the database file,
    // and the data source must be registered before any statement can run on it.
    void SetUp() override {
        StartHost();
        database_ = Host().config().dataRoot / "catalogue.sqlite";
        odbc_.AddSqliteDataSource("velta_catalogue", database_);
        // The tables are made through the data source directly rather than through the database
        // object, so they exist before the host has connected anything.
        testbed::ExecuteOn("velta_catalogue", "", "",
                           {"create table T1 (a int)", "create table T2 (a int)", "create table T3 (a int)",
                            // the engine's own, never listed
                            "create table velta_span_redo (n integer primary key, changes blob not null)"});
    }
    DbObject& Db() { return Host().platform().db(); }
    // The text travels as a pointer kept in an integer, so it must live at least until the call
    // returns. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Set(const char* list, const char* key, const char* text) {
        TypedValue value;
        value.type = kVariantText;
        value.value = reinterpret_cast<uintptr_t>(text);
        ASSERT_EQ(Db().SetConnectParam(list, key, &value), 0);
    }
    // Fills the four parameters first and then asks for the connection by the list's name. The
    // answer is returned, not asserted, so that a test can pass a data source that does not exist
    // and expect a non-zero result.
    int ConnectCatalogue(const char* dataSource = "velta_catalogue") {
        Set(kList, "DRIVER", "MERO.MSS");
        Set(kList, "DATASOURCE", dataSource);
        Set(kList, "USER", "dba");
        Set(kList, "PASSWORD", "s3cret");
        return Db().Connect((std::string("CONNECT=") + kList).c_str());
    }
    // Walks the list until a call answers non-zero. The end of the list and a failure look the
    // same here, so an unconnected catalogue gives an empty vector.
    std::vector<std::string> Tables() {
        std::vector<std::string> tables;
        char name[260];
        char file[260];
        for (int found = Db().FirstTable(kDataSource, name, sizeof name, file, sizeof file); found == 0;
             found = Db().NextTable(kDataSource, name, sizeof name, file, sizeof file)) {
            EXPECT_STREQ(name, file);
            tables.emplace_back(name);
        }
        return tables;
    }

    testbed::IsolatedOdbc odbc_;
    std::filesystem::path database_;
};

TEST_F(CatalogueDb, ConnectsTheListsDataSourceAndKeepsItsHandles) {
    ASSERT_EQ(ConnectCatalogue(), 0);
    // Connect writes its two ODBC handles back into the list it was given, as unsigned 32-bit
    // values.
    for (const char* key : {"HENV", "HDBC"}) {
        TypedValue handle;
        ASSERT_EQ(Db().GetConnectParam(kList, key, &handle), 0) << key;
        const uint16_t type = handle.type;
        const uintptr_t value = handle.value;  // packed: read, never bound to a reference
        EXPECT_EQ(type, kVariantUnsigned32);
        EXPECT_NE(value, 0U);
    }
    TypedValue password;
    // The key was set as PASSWORD and is asked for in lower case: keys are found whatever their
    // case.
    ASSERT_EQ(Db().GetConnectParam(kList, "password", &password), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(password.value), "s3cret");
    int count = 0;
    ASSERT_EQ(Db().TableCount(kDataSource, &count), 0);
    // SetUp made four tables; the engine's own is left out of the count as well as out of the
    // listing.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_STREQ(Db().DriverKind(kDataSource), "MERO.MSS");
}

TEST_F(CatalogueDb, TheCallLogNeverShowsThePassword) {
    Set(kList, "PWD", "s3cret");  // as a DSN file's [ODBC] section may hold it
    ASSERT_EQ(ConnectCatalogue(), 0);
    const std::vector<std::string> calls = CallsOf("db.");
    // The mask is eight asterisks for a text of six characters, so the log does not give away the
    // length either.
    for (const char* hidden :
         {"db.SetConnectParam C:_velta_dat PASSWORD=********", "db.SetConnectParam C:_velta_dat PWD=********"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), hidden), calls.end()) << hidden;
    // The whole log of database calls is searched, not just the two lines above, so the text
    // showing up in the record of Connect or of some later call would fail the test too.
    for (const std::string& call : calls) EXPECT_EQ(call.find("s3cret"), std::string::npos) << call;
}

TEST_F(CatalogueDb, DropsATableByItsQuotedName) {
    ASSERT_EQ(ConnectCatalogue(), 0);
    // Answers 0 when the table was dropped. The next call holds a quote inside the name; it must
    // fail as a whole, which the listing below proves by still having both T1 and T3.
    EXPECT_EQ(Db().DropTable(kDataSource, "T2", 0), 0);
    // A name is one identifier, whatever it holds.
    EXPECT_NE(Db().DropTable(kDataSource, "T1\"; drop table \"T3", 0), 0);
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T3"}));
    IMeroUnknown* table = nullptr;
    // The table was created as T3 and is asked for as t3, so the lookup ignores case. The
    // reference handed out belongs to the caller, who releases it.
    ASSERT_EQ(Db().ServerTable(kDataSource, "t3", &table), 0);
    ASSERT_NE(table, nullptr);
    table->Release();
    EXPECT_NE(Db().ServerTable(kDataSource, "T2", &table), 0);
    // The variable still held the released pointer before the failing call, so null here shows
    // that a refusal clears the output.
    EXPECT_EQ(table, nullptr);
}

TEST_F(CatalogueDb, AnUnconnectedCatalogueHasNoTables) {
    // The list is completely filled, but its data source is not registered. The parameters alone
    // therefore do not make a catalogue usable: the calls below must fail as if nothing had been
    // set.
    EXPECT_NE(ConnectCatalogue("no_such_source"), 0);
    int count = -1;
    EXPECT_NE(Db().TableCount(kDataSource, &count), 0);
    // A refused count leaves the caller's variable as it was, which the starting value of -1 makes
    // visible.
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(Tables().empty());
    EXPECT_NE(Db().DropTable(kDataSource, "T1", 0), 0);
    // An empty string, not null: EXPECT_STREQ tells the two apart, and callers may compare the
    // result without a check.
    EXPECT_STREQ(Db().DriverKind(kDataSource), "");
    EXPECT_NE(Db().Connect("CONNECT=unknown_list"), 0);
    // The same list name is accepted after "CONNECT=" in ConnectCatalogue; without that prefix it
    // is refused.
    EXPECT_NE(Db().Connect(kList), 0);  // not a connect request
}

// The SQL data sets whose data source names the connected catalogue: by its alias ("DSQ=QZSRV:DAT"),
// its data path or its list ("CONNECT=<list>"), run on its server with their ":name" parameters as
// markers.
TEST_F(CatalogueDb, DataSetsOfTheCatalogueRunOnItsServerWithTheirParametersBound) {
    ASSERT_EQ(ConnectCatalogue(), 0);
    // The doubled quote is SQL's way to write one, so the stored name is O'Brien, the value the
    // first case looks for.
    testbed::ExecuteOn("velta_catalogue", "", "",
                       {"create table people (name text, n int)", "insert into people values ('O''Brien', 1)",
                        "insert into people values ('x', 2)"});
    // With this alias QZSRV:DAT stands for C:\velta\DAT, which differs from the connected data
    // path only by case and so leads to the same connection.
    Host().platform().aliasService().SetAlias("QZSRV", "C:\\velta");
    int32_t number = 0;
    char name[TextBytes(40)] = {};
    // The fields are tied to these local variables: reading a row writes number, and the parameter
    // takes its value from name. Both must outlive the data set.
    MeroFD numberField = DataField("n", &number, kTypeInt32);
    MeroFD nameField = DataField("Name", name, kTypeText, 40);
    // Field lists end with a null pointer instead of carrying a count.
    MeroFD* const columns[] = {&numberField, nullptr};
    MeroFD* const parameters[] = {&nameField, nullptr};
    struct Case {
        const char* dataSource;
        const char* name;
        std::vector<int32_t> found;
    };
    // Each case has its own source form or value. A bound value is compared as one string: x' or
    // '1'='1 equals no stored name and finds nothing, while the same characters placed in the
    // statement's text would have matched both rows.
    const Case cases[] = {
        {"DSQ=QZSRV:DAT", "O'Brien", {1}},
        {"DSQ=C:\\velta\\dat", "x' or '1'='1", {}},
        {"CONNECT=C:_velta_dat", "x'; drop table people; --", {}},
        {"CONNECT=C:_velta_dat", "x", {2}},
    };
    for (const Case& c : cases) {
        TableDescr* people = Host().sqlData().CreateDataset("people_by_name", columns);
        // The descriptor's openTable holds the data set's engine, through which the text, the
        // parameters and the execution go; the rows are then read through the table service with
        // the descriptor itself.
        auto* engine = static_cast<IMeroDataset*>(people->openTable);
        // The value is put in place before the parameters are bound and the statement runs.
        std::strcpy(name, c.name);
        // Only the first :Name is a parameter. The second is a literal, true against both stored
        // names, and the third is in a comment; counting either as a marker would leave the
        // statement with more parameters than are bound.
        ASSERT_EQ(
            engine->SetText(c.dataSource, "select n from people where name = :Name and ':Name' <> name -- :Name", -1),
            0)
            << c.dataSource << ": " << engine->LastError();
        ASSERT_EQ(engine->BindParams(kSqlParamIn, parameters), 0);
        ASSERT_EQ(engine->Execute(1, 1), 0) << engine->LastError();
        std::vector<int32_t> found;
        // Next answers non-zero for as long as it has put a row into the fields, so number holds a
        // new value on each turn of the loop.
        Host().tables().Top(people);
        while (Host().tables().Next(people) != 0) found.push_back(number);
        EXPECT_EQ(found, c.found) << c.name;
        Host().sqlData().FreeDataset(people);
    }
    // Still two rows: the case whose value contains a drop statement changed nothing on the
    // server.
    EXPECT_EQ(testbed::QueryColumn("velta_catalogue", "", "", "select count(*) from people"),
              std::vector<std::string>{"2"});
    // The log keeps the data source as the caller wrote it, before alias or path is resolved, with
    // one line for each of the four cases.
    EXPECT_EQ(CallsOf("dataset.SetText"),
              (std::vector<std::string>{"dataset.SetText people_by_name DSQ=QZSRV:DAT -1",
                                        "dataset.SetText people_by_name DSQ=C:\\velta\\dat -1",
                                        "dataset.SetText people_by_name CONNECT=C:_velta_dat -1",
                                        "dataset.SetText people_by_name CONNECT=C:_velta_dat -1"}));
}

// The server judges a text when the data set is given it; a list that connected nothing serves none.
TEST_F(CatalogueDb, ATextTheServerRefusesIsRefusedWhenGiven) {
    ASSERT_EQ(ConnectCatalogue(), 0);
    int32_t number = 0;
    MeroFD numberField = DataField("n", &number, kTypeInt32);
    MeroFD* const columns[] = {&numberField, nullptr};
    TableDescr* missing = Host().sqlData().CreateDataset("missing", columns);
    auto* engine = static_cast<IMeroDataset*>(missing->openTable);
    // The refusal already comes from SetText, before anything is executed, because the server is
    // shown the text at that point.
    EXPECT_NE(engine->SetText("CONNECT=C:_velta_dat", "select n from no_such_table", -1), 0);
    // The message is put together from the SQLSTATE, the driver's own text and, in brackets, the
    // native error code, which is 1 here.
    EXPECT_STREQ(engine->LastError(), "HY000 [SQLite]no such table: no_such_table (1)");
    // After a refused text there is no statement to run, so Execute fails as well.
    EXPECT_NE(engine->Execute(1, 1), 0);
    EXPECT_NE(engine->SetText("CONNECT=unknown_list", "select 1 n", -1), 0);
    Host().sqlData().FreeDataset(missing);
}

// A data set's named parameters as the server's markers: none is found inside a literal, a quoted
// name or a comment, and "::" is a cast.
TEST(ServerTexts, NamedParametersBecomeMarkersOutsideLiteralsNamesAndComments) {
    struct Case {
        const char* text;
        const char* marked;
        std::vector<std::string> names;
    };
    // The second text has look-alikes in a literal, a quoted name, a cast and both kinds of
    // comment; the line comment ends at the newline, so :d after it counts. In the third the
    // doubled quote keeps the literal open. In the last a colon before a space or a digit starts
    // no name, and an unclosed literal runs to the end.
    const Case cases[] = {
        {"where a = :A and b=:b_2", "where a = ? and b=?", {"A", "b_2"}},
        {"select ':x', \"a:b\", c::int from t /* :y */ -- :z\n where d =:d",
         "select ':x', \"a:b\", c::int from t /* :y */ -- :z\n where d =?",
         {"d"}},
        {"'it''s :not' || :yes", "'it''s :not' || ?", {"yes"}},
        {"a : b, :1, 'open :literal", "a : b, :1, 'open :literal", {}},
    };
    for (const Case& c : cases) {
        // The names come back without their colon, spelled as in the text and in the order of the
        // markers, so that the n-th name belongs to the n-th question mark.
        const MarkedText marked = MarkParameters(c.text);
        EXPECT_EQ(marked.text, c.marked) << c.text;
        EXPECT_EQ(marked.names, c.names) << c.text;
    }
}

// The data manager's bases over the catalogue's tables and table files, through the table service.
class CatalogueBases : public CatalogueDb {
protected:
    // Adds Acct to the three tables of the base fixture and connects, so the tests below start
    // with a working catalogue. Row 8 is NULL in all columns but its id, to show how missing
    // values are read and written back.
    void SetUp() override {
        CatalogueDb::SetUp();
        testbed::ExecuteOn(
            "velta_catalogue", "", "",
            {"create table Acct (id integer, amount numeric(20,6), day date, name varchar(10))",
             "insert into Acct values (7, -1.5, '2024-02-29', 'Ж')", "insert into Acct values (8, NULL, NULL, NULL)"});
        ASSERT_EQ(ConnectCatalogue(), 0);
        // A real path in the host's data folder, unlike C:\velta\dat\Acct.dt, which names the
        // table on the catalogue's server.
        file_ = (Host().config().dataRoot / "Acct.dt").string();
    }
    // Each base is closed and then freed while the host and the table service still exist. A base
    // the test closed itself is closed here a second time, so Close has to accept that.
    void TearDown() override {
        for (TableDescr* base : made_) {
            Service().Close(base);
            manager_.FreeBase(base);
        }
        CatalogueDb::TearDown();  // the data folder goes too: a later process of the same id would find its tables
    }
    BaseServiceObject& Service() { return Host().tables(); }
    // The base made, kept to be freed at the end; null when the data manager answered non-zero.
    TableDescr* Keep(int answer, TableDescr* base) {
        if (answer != 0) return nullptr;
        made_.push_back(base);
        return base;
    }
    // The path only picks the catalogue and always ends in Acct.dt; the second argument decides
    // which table is described, as with Pass further down.
    TableDescr* ForTable(const char* table) {
        TableDescr* base = nullptr;
        const int answer = manager_.BaseForTable("C:\\velta\\dat\\Acct.dt", table, 1, &base);
        return Keep(answer, base);
    }
    // The description comes from the table file itself, so this works even when the server no
    // longer has the table.
    TableDescr* FromFile(const std::string& file) {
        TableDescr* base = nullptr;
        const int answer = manager_.BaseFromFile(file.c_str(), 1, &base);
        return Keep(answer, base);
    }
    // The catalogue's Acct stored into the table file, row image by row image, and committed.
    void StoreAcct() {
        // Two separate descriptors of one table: the first gives the query its row shape, the
        // second is redirected to the file. Their fields agree, so a row image of one fits the
        // other.
        TableDescr* source = ForTable("Acct");
        TableDescr* destination = ForTable("Acct");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(destination, nullptr);
        // The target and the kind of storage have to be set before Create, since SetFile is
        // refused on an open base. SetOption answers the setting it replaced, here the server
        // table.
        EXPECT_EQ(Service().SetFile(destination, file_.c_str()), 1);
        EXPECT_EQ(Service().SetOption(destination, kStorageTableFile), kStorageServerTable);
        TableDescr* rows = nullptr;
        ASSERT_EQ(manager_.QueryDataSet(source, "arc_read_qry", &rows), 0);
        // The data set goes into the same list as the bases, so TearDown closes and frees it too.
        made_.push_back(rows);
        auto* engine = static_cast<IMeroDataset*>(rows->openTable);
        // The columns are selected in the order of the table's fields because whole row images are
        // copied, not single fields. Quoted "ACCT" still finds Acct, as SQLite compares table
        // names without regard to case.
        ASSERT_EQ(engine->SetText("DSQ=C:\\velta\\dat;FASTREAD", "select id,amount,day,name from \"ACCT\"", 0), 0);
        ASSERT_EQ(engine->Execute(0, 0), 0);
        ASSERT_EQ(Service().Create(destination, 0x20000 | 0x200 | 2), 1);
        while (Service().Next(rows) != 0) {
            size_t length = 0;
            // The image and its length are taken from the data set's current row, put into the
            // destination's record by PutRow, and written by Insert.
            const void* row = Service().RowBuffer(rows, &length);
            ASSERT_EQ(Service().PutRow(destination, row, length), 1);
            ASSERT_EQ(Service().Insert(destination), 1);
        }
        // The commit must come before Close: a table file closed without it is removed.
        ASSERT_EQ(Service().CommitTrans(destination), 1);
        Service().Close(destination);
    }
    // Reads the table through the data source, past the table service. NULL is shown as a dash,
    // which keeps it apart from a stored 0 or an empty text: row 8 starts out as 8|-|-|-.
    std::vector<std::string> AcctRows() {
        return testbed::QueryColumn("velta_catalogue", "", "",
                                    "select id || '|' || coalesce(amount, '-') || '|' || coalesce(day, '-') || '|' || "
                                    "coalesce(name, '-') from Acct order by id");
    }

    DataManagerObject manager_;
    std::vector<TableDescr*> made_;
    std::string file_;
};

TEST_F(CatalogueBases, AServerTableIsDescribedAndReadIntoItsFields) {
    TableDescr* acct = ForTable("Acct");
    ASSERT_NE(acct, nullptr);
    struct Expected {
        const char* name;
        uint32_t type;
        uint16_t length;
        uint8_t decimals;
    };
    // The figures come from the column types: numeric(20,6) gives a sum with 6 decimals,
    // varchar(10) a text of length 10. Types without a size have 0 for both.
    const Expected expected[] = {
        {"id", kTypeInt64, 0, 0}, {"amount", kTypeSum, 0, 6}, {"day", kTypeDate, 0, 0}, {"name", kTypeText, 10, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MeroFD& field = *acct->fields[i];
        EXPECT_STREQ(field.name, expected[i].name);
        EXPECT_EQ(field.type, expected[i].type) << field.name;
        EXPECT_EQ(field.length, expected[i].length) << field.name;
        EXPECT_EQ(field.decimals, expected[i].decimals) << field.name;
    }
    // The list must end right after the fourth field; whoever walks it relies on this null.
    EXPECT_EQ(acct->fields[std::size(expected)], nullptr);
    ASSERT_EQ(Service().Open(acct, 0x20000 | 0x2000), 1);
    EXPECT_EQ(Service().Count(acct, 1), 2);
    ASSERT_EQ(Service().Next(acct), 1);
    int64_t id = 0;
    int64_t amount = 0;
    uint16_t day = 0;
    // The storage is raw memory, so the values are copied out and no typed pointer to it is
    // assumed to be aligned.
    std::memcpy(&id, acct->fields[0]->storage, sizeof id);
    std::memcpy(&amount, acct->fields[1]->storage, sizeof amount);
    std::memcpy(&day, acct->fields[2]->storage, sizeof day);
    EXPECT_EQ(id, 7);
    // A sum is a whole number scaled by its six decimals: -1.5 times 1,000,000 is -1500000.
    EXPECT_EQ(amount, -1500000);
    EXPECT_EQ(day, values::MakeDate(29, 2, 2024));
    EXPECT_STREQ(static_cast<const char*>(acct->fields[3]->storage), "Ж");
    ASSERT_EQ(Service().Next(acct), 1);
    std::memcpy(&day, acct->fields[2]->storage, sizeof day);
    // The second row's day is NULL and reads as 0. The first row's date was in this storage
    // before, so a NULL must overwrite the field, not leave it alone.
    EXPECT_EQ(day, 0);
    EXPECT_EQ(Service().Next(acct), 0);
}

TEST_F(CatalogueBases, RowsGoToATableFileAndBackAsWholeRecords) {
    StoreAcct();
    // Taken before the table is dropped; from then on its structure and rows exist only in the
    // file, and this copy is what the restored table is compared with.
    const std::vector<std::string> before = AcctRows();
    testbed::ExecuteOn("velta_catalogue", "", "", {"drop table Acct"});
    // Both bases are described from the same file. The source goes on reading it, while the
    // destination is pointed back at the server before it is created.
    TableDescr* source = FromFile(file_);
    TableDescr* destination = FromFile(file_);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    EXPECT_STREQ(source->name, "Acct");
    Service().SetFile(destination, "C:\\velta\\dat\\Acct.dt");
    Service().SetOption(destination, kStorageServerTable);
    ASSERT_EQ(Service().Open(source, 0x20000 | 0x2000), 1);
    ASSERT_EQ(Service().Create(destination, 0x10000 | 0x2000 | 0x200 | 1), 1);
    EXPECT_EQ(Service().Count(source, 1), 2);
    // The record interface is asked of openTable, so it can be had only after Open and Create have
    // succeeded. Each QueryInterface adds a reference, released below before the destination is
    // closed.
    IMeroRecordImage* from = nullptr;
    IMeroRecordImage* to = nullptr;
    ASSERT_EQ(static_cast<IMeroUnknown*>(source->openTable)
                  ->QueryInterface(IID_IMeroRecordImage, reinterpret_cast<void**>(&from)),
              S_OK);
    ASSERT_EQ(static_cast<IMeroUnknown*>(destination->openTable)
                  ->QueryInterface(IID_IMeroRecordImage, reinterpret_cast<void**>(&to)),
              S_OK);
    IMeroStream* stream = nullptr;
    EXPECT_NE(from->GetRecord(kRecordStreamRow, &stream), 0);  // no current record yet
    Service().Top(source);
    while (Service().Next(source) != 0) {
        // Every GetRecord hands out a stream that the loop must release, and SetRecord reads from
        // the stream's current position, so it has to be rewound first.
        ASSERT_EQ(from->GetRecord(kRecordStreamRow, &stream), 0);
        // The stream is handed out at its end: taken from there it holds nothing to take.
        EXPECT_NE(to->SetRecord(kRecordStreamRow, stream), 0);
        ASSERT_EQ(stream->Seek(0), 0);
        EXPECT_EQ(to->SetRecord(kRecordStreamRow, stream), 0);
        stream->Release();
        ASSERT_EQ(Service().Insert(destination), 1);
    }
    // A record written from the fields, not from an image.
    Service().ClearRecord(destination);
    // Only id and name are given values after the record was cleared. The cleared sum is stored as
    // 0 and the cleared date as NULL, which gives 9|0|-|Ünï below.
    const int64_t id = 9;
    std::memcpy(destination->fields[0]->storage, &id, sizeof id);
    std::strcpy(static_cast<char*>(destination->fields[3]->storage), "Ünï");
    ASSERT_EQ(Service().Insert(destination), 1);
    from->Release();
    to->Release();
    ASSERT_EQ(Service().CommitTrans(destination), 1);
    Service().Close(destination);
    std::vector<std::string> expected = before;
    expected.push_back("9|0|-|Ünï");
    EXPECT_EQ(AcctRows(), expected);
}

TEST_F(CatalogueBases, WhatABaseWroteWithoutItsCommitIsDropped) {
    // Leaves a committed file at the path, so that the check below shows the old file disappearing
    // and not merely that none was made.
    StoreAcct();
    // A table file written and closed uncommitted is removed; an earlier one of the path with it.
    TableDescr* file = ForTable("Acct");
    Service().SetFile(file, file_.c_str());
    Service().SetOption(file, kStorageTableFile);
    ASSERT_EQ(Service().Create(file, 2), 1);
    ASSERT_EQ(Service().Insert(file), 1);
    Service().Close(file);
    EXPECT_FALSE(std::filesystem::exists(file_));
    // A server table created and filled, then rolled back, is not there.
    StoreAcct();
    TableDescr* copy = FromFile(file_);
    ASSERT_NE(copy, nullptr);
    // The table is dropped only after the second StoreAcct, which still reads it; the copy can
    // then create it anew.
    testbed::ExecuteOn("velta_catalogue", "", "", {"drop table Acct"});
    Service().SetFile(copy, "C:\\velta\\dat\\Acct.dt");
    Service().SetOption(copy, kStorageServerTable);
    ASSERT_EQ(Service().Create(copy, 1), 1);
    ASSERT_EQ(Service().Insert(copy), 1);
    EXPECT_EQ(Service().RollbackTrans(copy), 1);
    // The rollback undoes the creation of the table along with its row, leaving just the three
    // tables of the base fixture.
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T2", "T3"}));
}

TEST_F(CatalogueBases, ARecordIsFoundByItsKeyRewrittenAndDeletedWithinATransaction) {
    TableDescr* acct = ForTable("Acct");
    ASSERT_EQ(Service().Open(acct, 0), 1);
    // A column the table lacks cannot be an index, so number 1 stays undefined, and SetIndex and
    // GetKey are refused in turn.
    EXPECT_EQ(Service().DefineIndex(acct, 1, "Missing"), 0);
    EXPECT_EQ(Service().SetIndex(acct, 1), 0);
    EXPECT_EQ(Service().GetKey(acct), 0);  // no index set
    // The column is called id; index columns are matched whatever their case.
    ASSERT_EQ(Service().DefineIndex(acct, 1, "ID"), 1);
    ASSERT_EQ(Service().SetIndex(acct, 1), 1);
    // The key is looked up from the record's own field. Clearing the record first drops what the
    // last row left there; when the row is found, GetKey fills the other fields from it.
    const auto findId = [&](int64_t id) {
        Service().ClearRecord(acct);
        std::memcpy(acct->fields[0]->storage, &id, sizeof id);
        return Service().GetKey(acct);
    };
    EXPECT_EQ(findId(9), 0);
    EXPECT_EQ(Service().Update(acct), 0);  // nothing found to rewrite
    ASSERT_EQ(Service().BeginTrans(acct), 1);
    // Update and Delete act on the record found last, so each of them needs a findId before it.
    ASSERT_EQ(findId(8), 1);
    std::strcpy(static_cast<char*>(acct->fields[3]->storage), "новое");
    ASSERT_EQ(Service().Update(acct), 1);
    ASSERT_EQ(findId(7), 1);
    EXPECT_STREQ(static_cast<const char*>(acct->fields[3]->storage), "Ж");
    ASSERT_EQ(Service().Delete(acct), 1);
    EXPECT_EQ(Service().Delete(acct), 0);  // gone already
    ASSERT_EQ(Service().RollbackTrans(acct), 1);
    // Both the rewritten and the deleted row are back as they were. The index outlives the
    // rollback: the second round calls findId without setting it again.
    EXPECT_EQ(AcctRows(), (std::vector<std::string>{"7|-1.5|2024-02-29|Ж", "8|-|-|-"}));
    ASSERT_EQ(Service().BeginTrans(acct), 1);
    ASSERT_EQ(findId(8), 1);
    std::strcpy(static_cast<char*>(acct->fields[3]->storage), "новое");
    ASSERT_EQ(Service().Update(acct), 1);
    ASSERT_EQ(findId(7), 1);
    ASSERT_EQ(Service().Delete(acct), 1);
    ASSERT_EQ(Service().CommitTrans(acct), 1);
    // Update writes the whole record, not just the changed name. The amount, NULL before, was read
    // as 0 and is stored as 0, whereas an empty date goes back as NULL.
    EXPECT_EQ(AcctRows(), std::vector<std::string>{"8|0|-|новое"});
}

TEST_F(CatalogueBases, ABlockGoesToTheRecordFoundOrInsertedLastAndTheServerJudgesItsColumn) {
    testbed::ExecuteOn("velta_catalogue", "", "", {"create table Pass (id integer, blk blob)"});
    TableDescr* pass = ForTable("Pass");
    ASSERT_EQ(Service().Open(pass, 2), 1);
    // The length is passed because the block contains a zero byte. The literal is split since a
    // hex escape takes in every hex digit after it, and a to d are hex digits. The first two
    // bytes, low one first, give the whole size including themselves: 2 + 4 = 6.
    const std::string block(
        "\x06\x00"
        "abcd",
        6);
    const auto setId = [&](int64_t id) {
        Service().ClearRecord(pass);
        std::memcpy(pass->fields[0]->storage, &id, sizeof id);
    };
    const auto blocks = [] {
        return testbed::QueryColumn("velta_catalogue", "", "",
                                    "select id || ' ' || coalesce(hex(blk), '-') from Pass order by id");
    };
    setId(5);
    ASSERT_EQ(Service().Insert(pass), 1);
    EXPECT_EQ(Service().PutBlock(pass, "blk", block.data()), 0);  // no index: no current record by its key
    ASSERT_EQ(Service().DefineIndex(pass, 1, "id"), 1);
    ASSERT_EQ(Service().SetIndex(pass, 1), 1);
    setId(6);
    ASSERT_EQ(Service().Insert(pass), 1);
    // Record 6 was only just inserted and needs no GetKey to receive the block, now that an index
    // is set. The column's name is matched whatever its case.
    ASSERT_EQ(Service().PutBlock(pass, "BLK", block.data()), 1);
    EXPECT_EQ(blocks(), (std::vector<std::string>{"5 ", "6 060061626364"}));  // inserted with an empty block
    setId(5);
    ASSERT_EQ(Service().GetKey(pass), 1);
    // The prefix says 3, so 03 00 7A is stored and the fourth byte, 07, is left out.
    const std::string longer("\x03\x00z\x07", 4);  // only the length it gives is stored
    ASSERT_EQ(Service().PutBlock(pass, "blk", longer.data()), 1);
    EXPECT_EQ(blocks(), (std::vector<std::string>{"5 03007A", "6 060061626364"}));

    IMeroFormat* format = nullptr;
    ASSERT_EQ(Host().platform().Hand(IID_IMeroFormat, reinterpret_cast<void**>(&format)), S_OK);
    // A column the table lacks is the server's to refuse: SQLite's code 1 ("no such column").
    EXPECT_EQ(Service().PutBlock(pass, "Missing", block.data()), 0);
    EXPECT_EQ(format->LastError(), 1U);
    // A marker value: the 0 read after the next call can then only have been put there by
    // PutBlock, which refuses the name before the server sees it.
    static_cast<FormatObject*>(format)->SetLastError(7);
    EXPECT_EQ(Service().PutBlock(pass, "bl\"k", block.data()), 0);  // a name the text cannot quote
    EXPECT_EQ(format->LastError(), 0U);
    ASSERT_EQ(Service().Delete(pass), 1);
    EXPECT_EQ(Service().PutBlock(pass, "blk", block.data()), 0);  // the record is gone
    format->Release();
    EXPECT_EQ(blocks(), std::vector<std::string>{"6 060061626364"});
}

TEST_F(CatalogueBases, AServerTableTakesADescriptionsStructureByAddedColumnsOrARebuild) {
    // Starts at -1 so that a rebuild that never reports progress can be told from one that reports
    // no rows.
    int64_t copied = -1;
    // The progress function captures nothing and reaches the local counter through this static
    // pointer, which is set again on every run because the counter is a new one.
    static int64_t* reported = nullptr;
    reported = &copied;
    const RebuildProgress progress = [](int64_t rows) { *reported = rows; };
    // Acct as described: id a 4-byte integer, amount a sum, day a text now, a new date and a new block.
    MeroFD fields[] = {DataField("ID", nullptr, kTypeInt32), DataField("amount", nullptr, kTypeSum, 0, 2),
                       DataField("day", nullptr, kTypeText, 10), DataField("Since", nullptr, kTypeDate),
                       DataField("blk", nullptr, kTypeBytes, 30)};
    auto list = FieldsOf(fields);
    TableDescr acct;
    acct.name = "Acct";
    acct.fields = list;
    acct.file = "C:\\velta\\dat\\ACCT.DT";
    // Ordered by column number, so the comparisons check the position of each column as well as
    // its name and type.
    const auto columns = [] {
        return testbed::QueryColumn("velta_catalogue", "", "",
                                    "select name || ' ' || type from pragma_table_info('Acct') order by cid");
    };
    // The day is a date on the server: its records must be rebuilt, and nothing is changed yet.
    EXPECT_EQ(Service().ConvertStructure(&acct, acct.file), kRebuildNeeded);
    EXPECT_EQ(columns(),
              (std::vector<std::string>{"id INTEGER", "amount numeric(20,6)", "day date", "name varchar(10)"}));
    // A table of that name kept from an earlier rebuild stops this one, which changes nothing.
    testbed::ExecuteOn("velta_catalogue", "", "", {"create table Acct_old (a int)"});
    EXPECT_EQ(Service().Rebuild(&acct, 0, 0, progress), 0);
    EXPECT_EQ(copied, -1);
    EXPECT_EQ(AcctRows(), (std::vector<std::string>{"7|-1.5|2024-02-29|Ж", "8|-|-|-"}));
    testbed::ExecuteOn("velta_catalogue", "", "", {"drop table Acct_old"});
    ASSERT_EQ(Service().Rebuild(&acct, 0, 0, progress), 1);
    EXPECT_EQ(copied, 2);
    // The table follows the description: name is gone, Since and blk are new, and the names take
    // the description's spelling. The types are not literal copies: the 4-byte id becomes BIGINT,
    // and amount keeps six decimals though the field asks for 2.
    EXPECT_EQ(columns(), (std::vector<std::string>{"ID BIGINT", "amount NUMERIC(20,6)", "day VARCHAR(10)", "Since DATE",
                                                   "blk longvarbinary"}));
    EXPECT_EQ(testbed::QueryColumn("velta_catalogue", "", "",
                                   "select id || '|' || coalesce(amount, '-') || '|' || coalesce(day, '-') || '|' || "
                                   "coalesce(since, '-') from Acct order by id"),
              (std::vector<std::string>{"7|-1.5|2024-02-29|-", "8|-|-|-"}));
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T2", "T3", "Acct"}));  // no table of the rebuild left
    // Now only the columns it lacks are added, in place.
    MeroFD more[] = {DataField("ID", nullptr, kTypeInt32), DataField("Note", nullptr, kTypeText, 20),
                     DataField("Paid", nullptr, kTypeDate)};
    auto moreList = FieldsOf(more);
    acct.fields = moreList;
    // Columns the description does not mention, such as amount, stay where they are; Note and Paid
    // are appended. The 4-byte ID is satisfied by the BIGINT column, so no rebuild is asked for.
    EXPECT_EQ(Service().ConvertStructure(&acct, acct.file), 0);
    EXPECT_EQ(Service().ConvertStructure(&acct, acct.file), 0);  // nothing more to do
    EXPECT_EQ(columns(), (std::vector<std::string>{"ID BIGINT", "amount NUMERIC(20,6)", "day VARCHAR(10)", "Since DATE",
                                                   "blk longvarbinary", "Note VARCHAR(20)", "Paid DATE"}));
    // No such table, a field no column keeps, a name the texts cannot quote, an unconnected folder.
    MeroFD time[] = {DataField("ID", nullptr, kTypeInt32), DataField("At", nullptr, kTypeTime)};
    auto timeList = FieldsOf(time);
    // Each copy of the description differs in one point, so each refusal has a single cause.
    TableDescr missing = acct;
    missing.name = "Missing";
    TableDescr timed = acct;
    timed.fields = timeList;
    TableDescr quoted = acct;
    quoted.name = "Ac\"ct";
    for (TableDescr* refused : {&missing, &timed, &quoted}) {
        EXPECT_EQ(Service().ConvertStructure(refused, acct.file), kConversionFailed) << refused->name;
        EXPECT_EQ(Service().Rebuild(refused, 0, 0, nullptr), 0) << refused->name;
    }
    EXPECT_EQ(Service().ConvertStructure(&acct, "C:\\other\\ACCT.DT"), kConversionFailed);
    // Seven are the five columns of the rebuild plus Note and Paid: none of the refused calls
    // added or removed one.
    EXPECT_EQ(columns().size(), 7U);
}

TEST_F(CatalogueBases, WhatIsNoBaseOrNoRowOfItIsRefused) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the file is opened as a base.
    std::ofstream(Host().config().dataRoot / "junk.dt") << "no table file";
    EXPECT_EQ(FromFile((Host().config().dataRoot / "junk.dt").string()), nullptr);
    EXPECT_EQ(FromFile((Host().config().dataRoot / "none.dt").string()), nullptr);
    EXPECT_EQ(ForTable("Missing"), nullptr);
    EXPECT_EQ(ForTable("Acct\"; drop table \"T1"), nullptr);
    TableDescr* none = nullptr;
    EXPECT_NE(manager_.BaseForTable("C:\\other\\Acct.dt", "Acct", 1, &none), 0);  // not connected
    TableDescr* acct = ForTable("Acct");
    ASSERT_EQ(Service().Open(acct, 0), 1);
    // An open base has no current row until the first Next, so there is no image to hand out.
    EXPECT_EQ(Service().RowBuffer(acct, nullptr), nullptr);
    ASSERT_EQ(Service().Next(acct), 1);
    size_t length = 0;
    const auto* row = static_cast<const char*>(Service().RowBuffer(acct, &length));
    ASSERT_NE(row, nullptr);
    // Copied into a string of its own, so that altered versions can be built from it without
    // touching the base's record.
    const std::string image(row, length);
    // Cut short, one byte too many, or another table's column count: the record stays as it was.
    for (const std::string& bad : {image.substr(0, length - 1), image + '\0', std::string("\x01\x00\x00", 3)})
        EXPECT_EQ(Service().PutRow(acct, bad.data(), bad.size()), 0) << bad.size();
    // The unaltered image is still accepted after the three refusals.
    EXPECT_EQ(Service().PutRow(acct, image.data(), image.size()), 1);
    EXPECT_EQ(Service().SetFile(acct, "elsewhere.dt"), 0);  // not while it is open
}

}  // namespace
}  // namespace velta::host
