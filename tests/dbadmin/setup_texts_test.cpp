// The texts the setup objects build before any server is asked: option values, the Oracle
// strategies' statements and privilege lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Penrook_statements.h"
#include "ora_versions.h"
#include "setup_texts.h"
#include "velta/abi/ascii_case.h"

namespace velta::penrook {
namespace {

// The options are KEY=value entries parted by semicolons, and the key is compared without regard
// to case. Blanks before the key, around the equals sign and before the value are skipped, but a
// trailing blank stays: "  TEMP = Tmp " gives "Tmp ". An empty value and a key without an equals
// sign both count as missing.
TEST(GetOptionValue, TakesAKeyOnlyAtAnEntrysStartAndKeepsTheValuesCase) {
    struct Case {
        const char* options;
        const char* key;
        std::optional<std::string> value;
    };
    // In PATH=MYTEMP the letters TEMP only end a value, and in XLOGGROWSIZE the key is the tail of
    // a longer one, so neither may match.
    const Case cases[] = {
        {"DataFile=C:\\Data\\Velta.mdf;LogFile=C:\\Log\\v.ldf", "DATAFILE", "C:\\Data\\Velta.mdf"},
        {"datafile=  \tD:\\x;", "DataFile", "D:\\x"},
        {"PATH=MYTEMP;PATH2=Z", "TEMP", std::nullopt},
        {"PATH=USERS;  TEMP = Tmp ", "TEMP", "Tmp "},
        {"SCHEMAPWD=Abc12345678901234567890;X=1", "SCHEMAPWD", "Abc12345678901234567890"},
        {"LOGGROWSIZE=;DATAFILE=x", "LOGGROWSIZE", std::nullopt},
        {"LOGGROWSIZE", "LOGGROWSIZE", std::nullopt},
        {"XLOGGROWSIZE=5", "LOGGROWSIZE", std::nullopt},
        {"", "PATH", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetOptionValue(c.options, c.key), c.value) << c.options << " / " << c.key;
    }
}

TEST(SetupTexts, FillTemplatesWithNamesAndLiteralsNoInputCanEscape) {
    EXPECT_EQ(FillTemplate("GRANT %s TO %s", {"CREATE VIEW", QuotedIdentifier("a\"b")}),
              "GRANT CREATE VIEW TO \"a\"\"b\"");
    // Only %s is a placeholder; %d and %% pass through untouched, unlike in printf.
    EXPECT_EQ(FillTemplate("%s and %d%%", {"x"}), "x and %d%%");
    EXPECT_EQ(NationalLiteral("C:\\O'Neil\\a.mdf"), "N'C:\\O''Neil\\a.mdf'");
    // Outer blanks are dropped; a character that is no digit, or no digit at all, gives no value
    // instead of the leading 10.
    EXPECT_EQ(DecimalNumber(" 300 "), "300");
    EXPECT_EQ(DecimalNumber("10; DROP"), std::nullopt);
    EXPECT_EQ(DecimalNumber(""), std::nullopt);
}

// Every grant the setup runs, the trace permissions among them, gives the right alone: none lets the
// grantee pass it on.
TEST(SetupTexts, TracePermissionsAreGrantedWithoutTheRightToPassThemOn) {
    std::vector<std::string> seen;
    for (const obligations::StoredText& stored : statements::kTexts)
        for (const char* text : {stored.text, stored.oracle}) {
            // Either text of an entry may be null; an empty string takes its place and fails the
            // prefix test below.
            const std::string upper = ascii::Upper(text != nullptr ? text : "");
            if (!upper.starts_with("GRANT ")) continue;
            EXPECT_EQ(upper.find("WITH GRANT OPTION"), std::string::npos) << stored.name;
            seen.emplace_back(stored.name);
        }
    // Without this check the loop above would also pass if it met no grant at all.
    for (const char* name : {"GrantTraceNotification", "GrantAlterTrace", "GrantPrivilege"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
}

TEST(OracleStrategies, BuildTheCreateUserStatementOfTheirVersion) {
    TVersion9SetupOra nine;
    TVersion10SetupOra ten;
    std::string text;
    // User and tablespace names are put in upper case and quoted, while the password keeps its
    // case. Version 9 alone adds quotas on the temporary tablespace and on INDX.
    ASSERT_EQ(nine.GetCreateUserSql("velta1", "Pw1", "users", "temp", text), S_OK);
    EXPECT_EQ(text,
              "CREATE USER \"VELTA1\" IDENTIFIED BY \"Pw1\" DEFAULT TABLESPACE \"USERS\" TEMPORARY TABLESPACE "
              "\"TEMP\" QUOTA UNLIMITED ON \"USERS\" QUOTA 0K ON SYSTEM QUOTA UNLIMITED ON \"TEMP\" QUOTA UNLIMITED ON "
              "INDX");
    // The same string is passed again: the call must replace what it holds, not append to it.
    ASSERT_EQ(ten.GetCreateUserSql("velta1", "Pw1", "users", "temp", text), S_OK);
    EXPECT_EQ(text,
              "CREATE USER \"VELTA1\" IDENTIFIED BY \"Pw1\" DEFAULT TABLESPACE \"USERS\" TEMPORARY TABLESPACE "
              "\"TEMP\" QUOTA UNLIMITED ON \"USERS\" QUOTA 0K ON SYSTEM");
    TVersionSpecificSetupOra base;
    EXPECT_EQ(base.GetCreateUserSql("a", "b", "c", "d", text), E_FAIL);
    // The default tablespace is named twice in the statement, so 990 letters bring it to about
    // 2000 characters; the call has to fail rather than hand out a cut statement.
    EXPECT_EQ(ten.GetCreateUserSql("a", "b", std::string(990, 'T'), "d", text), E_FAIL);
}

TEST(OracleStrategies, ListTheirPrivilegesToTheEnd) {
    TVersion9SetupOra nine;
    TVersion10SetupOra ten;
    struct Case {
        TVersionSpecificSetupOra* strategy;
        int index;
        HRESULT result;
        const char* privilege;
    };
    // Counting up from 0, the answer 1 marks the end of the list: version 9 has 45 privileges, 0
    // to 44, and version 10 has 42. A negative index is an error, not an end.
    const Case cases[] = {
        {&nine, 0, S_OK, "ANALYZE ANY"},
        {&nine, 36, S_OK, "ALTER ANY TABLE"},
        {&nine, 37, S_OK, "CREATE ANY TYPE"},
        {&nine, 44, S_OK, "DROP PUBLIC DATABASE LINK"},
        {&nine, 45, 1, ""},
        {&ten, 37, S_OK, "CONNECT"},
        {&ten, 41, S_OK, "LOCK ANY TABLE"},
        {&ten, 42, 1, ""},
        {&ten, -1, E_FAIL, ""},
    };
    for (const Case& c : cases) {
        std::string privilege;
        EXPECT_EQ(c.strategy->GetGrant(c.index, privilege), c.result) << c.index;
        EXPECT_EQ(privilege, c.privilege) << c.index;
    }
    std::string none;
    TVersionSpecificSetupOra base;
    EXPECT_EQ(base.GetGrant(0, none), E_FAIL);
}

}  // namespace
}  // namespace velta::penrook
