// The host's database interface on real data sources: connect-parameter lists, the connection of
// a catalogue, its tables listed and dropped.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "platform/database/db_object.h"
#include "platform/platform.h"

namespace velta::host {
namespace {

constexpr const char* kList = "C:_velta_dat";
constexpr const char* kDataSource = "DSQ=C:\\velta\\dat";

class CatalogueDb : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        database_ = Host().config().dataRoot / "catalogue.sqlite";
        odbc_.AddSqliteDataSource("velta_catalogue", database_);
        testbed::ExecuteOn("velta_catalogue", "", "",
                           {"create table T1 (a int)", "create table T2 (a int)", "create table T3 (a int)"});
    }
    DbObject& Db() { return Host().platform().db(); }
    void Set(const char* list, const char* key, const char* text) {
        TypedValue value;
        value.type = kVariantText;
        value.value = reinterpret_cast<uintptr_t>(text);
        ASSERT_EQ(Db().SetConnectParam(list, key, &value), 0);
    }
    int ConnectCatalogue(const char* dataSource = "velta_catalogue") {
        Set(kList, "DRIVER", "MERO.MSS");
        Set(kList, "DATASOURCE", dataSource);
        Set(kList, "USER", "dba");
        Set(kList, "PASSWORD", "s3cret");
        return Db().Connect((std::string("CONNECT=") + kList).c_str());
    }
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
    for (const char* key : {"HENV", "HDBC"}) {
        TypedValue handle;
        ASSERT_EQ(Db().GetConnectParam(kList, key, &handle), 0) << key;
        const uint16_t type = handle.type;
        const uintptr_t value = handle.value;  // packed: read, never bound to a reference
        EXPECT_EQ(type, kVariantUnsigned32);
        EXPECT_NE(value, 0U);
    }
    TypedValue password;
    ASSERT_EQ(Db().GetConnectParam(kList, "password", &password), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(password.value), "s3cret");
    int count = 0;
    ASSERT_EQ(Db().TableCount(kDataSource, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_STREQ(Db().DriverKind(kDataSource), "MERO.MSS");
}

TEST_F(CatalogueDb, TheCallLogNeverShowsThePassword) {
    Set(kList, "PWD", "s3cret");  // as a DSN file's [ODBC] section may hold it
    ASSERT_EQ(ConnectCatalogue(), 0);
    const std::vector<std::string> calls = CallsOf("db.");
    for (const char* hidden :
         {"db.SetConnectParam C:_velta_dat PASSWORD=********", "db.SetConnectParam C:_velta_dat PWD=********"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), hidden), calls.end()) << hidden;
    for (const std::string& call : calls) EXPECT_EQ(call.find("s3cret"), std::string::npos) << call;
}

TEST_F(CatalogueDb, DropsATableByItsQuotedName) {
    ASSERT_EQ(ConnectCatalogue(), 0);
    EXPECT_EQ(Db().DropTable(kDataSource, "T2", 0), 0);
    // A name is one identifier, whatever it holds.
    EXPECT_NE(Db().DropTable(kDataSource, "T1\"; drop table \"T3", 0), 0);
    EXPECT_EQ(Tables(), (std::vector<std::string>{"T1", "T3"}));
    IMeroUnknown* table = nullptr;
    ASSERT_EQ(Db().ServerTable(kDataSource, "t3", &table), 0);
    ASSERT_NE(table, nullptr);
    table->Release();
    EXPECT_NE(Db().ServerTable(kDataSource, "T2", &table), 0);
    EXPECT_EQ(table, nullptr);
}

TEST_F(CatalogueDb, AnUnconnectedCatalogueHasNoTables) {
    EXPECT_NE(ConnectCatalogue("no_such_source"), 0);
    int count = -1;
    EXPECT_NE(Db().TableCount(kDataSource, &count), 0);
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(Tables().empty());
    EXPECT_NE(Db().DropTable(kDataSource, "T1", 0), 0);
    EXPECT_STREQ(Db().DriverKind(kDataSource), "");
    EXPECT_NE(Db().Connect("CONNECT=unknown_list"), 0);
    EXPECT_NE(Db().Connect(kList), 0);  // not a connect request
}

}  // namespace
}  // namespace velta::host
