// The stored texts of server objects turned into commands: table names resolved by the registry,
// the object's kind and name from the head of its statement, and the firm of a DSN file's name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "object_text.h"
#include "server_objects.h"
#include "server_objects_worker.h"
#include "text_search.h"

namespace velta::penrook {
namespace {

// Firm 2 of an Oracle-like catalogue: RUBREC of the general data (3), RUBFIN the firm's (2), SHARED
// used by firms 2 and 9 (1), SPARE by firm 9 only (1), LONELY of kind 1 without a usage row.
SqlObjectContext FirmContext(bool sqlServer = false) {
    // Keys are in upper case, so names such as "RubRec" are found only if the resolver folds them
    // first. The usage bytes hold one bit per firm, firm 1 in the lowest: firm 2 is 0x02 of the
    // first byte and firm 9 is 0x01 of the second.
    static const std::map<std::string, RegistryRow> registry = {
        {"RUBREC", {3, std::nullopt}},
        {"RUBFIN", {2, std::nullopt}},
        {"SHARED", {1, std::vector<uint8_t>{0x02, 0x01}}},
        {"SPARE", {1, std::vector<uint8_t>{0x00, 0x01}}},
        {"LONELY", {1, std::nullopt}},
        {"PRIVATE6", {6, std::nullopt}},
    };
    SqlObjectContext context;
    context.firm = 2;
    context.generalName = sqlServer ? "VeltaSys" : "general";
    context.firmName = sqlServer ? "Velta002" : "firm002";
    context.sqlServer = sqlServer;
    // The map is static, so the function needs no capture and stays valid after the context is
    // copied. An unknown table gives no row at all, which differs from a row without usage bytes.
    context.registry = [](const std::string& key) -> std::optional<RegistryRow> {
        auto it = registry.find(key);
        return it == registry.end() ? std::nullopt : std::optional<RegistryRow>(it->second);
    };
    return context;
}

TEST(TableNames, TheRegistryDecidesWhichTablesAreTheGeneralDatabases) {
    const SqlObjectContext context = FirmContext();
    struct Case {
        const char* name;
        int selector;
        const char* resolved;
    };
    // With selector 1 only tables of the general database get a prefix and the firm's own stay
    // bare; with 0 the firm's table gets the firm's schema. Spare counts as general because its
    // usage bits leave out firm 2. An unknown table is general with 1 and bare with 0. Quotes stay
    // round the name with the prefix before them, and a schema already written is replaced.
    const Case cases[] = {
        {"RubRec", 1, "general.RUBREC"},
        {"RUBFIN", 1, "RUBFIN"},
        {"rubfin", 0, "firm002.RUBFIN"},
        {"Shared", 1, "SHARED"},
        {"Spare", 1, "general.SPARE"},
        {"Lonely", 1, "general.LONELY"},
        {"Private6", 1, "PRIVATE6"},
        {"Unknown", 1, "general.UNKNOWN"},
        {"Unknown", 0, "UNKNOWN"},
        {"\"RubFin\"", 1, "\"RUBFIN\""},
        {"\"RubRec\"", 1, "general.\"RUBREC\""},
        {"other.RubRec", 1, "general.RUBREC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveTableName(context, c.name, c.selector), c.resolved) << c.name << " " << c.selector;

    SqlObjectContext general = context;
    // Firm 0 leaves the name as it was written, without even changing its case.
    general.firm = 0;
    EXPECT_EQ(ResolveTableName(general, "RubRec", 1), "RubRec");
    EXPECT_EQ(ResolveTableName(FirmContext(true), "RubRec", 1), "VeltaSys.dbo.RUBREC");
    SqlObjectContext unnamed = context;
    // Without a general name there is nothing to put before the table, yet the name is still
    // folded to upper case.
    unnamed.generalName.clear();
    EXPECT_EQ(ResolveTableName(unnamed, "RubRec", 1), "RUBREC");
    SqlObjectContext unread = context;
    // With no registry to ask, RubFin cannot be recognised as the firm's own table and falls to
    // the general database.
    unread.registry = nullptr;
    EXPECT_EQ(ResolveTableName(unread, "RubFin", 1), "general.RUBFIN");
}

TEST(ObjectTexts, CommandsKeepTheTextWithTheTableNamesResolved) {
    struct Case {
        const char* text;
        const char* command;
    };
    // Table names are marked by a pair of tildes or by a comment before them, and the marks leave
    // the command. An unclosed tilde still marks a name that runs to the end of the text, but not
    // one followed by a space, so "~ab cd" stays. A tilde directly after a closed name opens no
    // new one: "a~RubFin~~RubRec~" resolves only RubFin, while a space between the two lets both
    // resolve.
    const Case cases[] = {
        {"\x01\x02\t\r\n", ""},
        {"\r\n select * from ~RubRec~ r", " select * from general.RUBREC r"},
        {"select * from /*TABLE*/RubFin,x", "select * from RUBFIN,x"},
        {"select * from /*table*/RubFin", "select * from RUBFIN"},
        {"select * from /*TABLE*/\"RubFin\" f", "select * from \"RUBFIN\" f"},
        {"select ~~ 1", "select  1"},
        {"select ~ab cd", "select ~ab cd"},
        {"a~RubFin~~RubRec~", "aRUBFIN~RubRec"},
        {"a ~RubFin~ ~RubRec~", "a RUBFIN general.RUBREC"},
        {"select ~RubRec", "select general.RUBREC"},
        {"50% of ~RubFin~;", "50% of RUBFIN;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrepareObjectText(c.text, kCommandText, FirmContext()).command, c.command) << c.text;
    // A text of nothing but control characters leaves an empty command and kind 0, unlike a
    // command that merely has no object name, whose kind is 1.
    EXPECT_EQ(PrepareObjectText("\x01\x02\t", kCommandText, FirmContext()).kind, 0);
}

TEST(ObjectTexts, TheHeadGivesTheKindAndTheQualifiedName) {
    struct Case {
        const char* text;
        int type;
        bool sqlServer;
        int kind;
        const char* name;
        const char* command;
    };
    // Only the head of the statement counts: keywords in comments before it or in the body do not
    // change the kind, and PROCESS is not taken for PROC. The schema is inserted right before the
    // name, leaving the spacing alone. When the head does not fit the type, or no name follows it,
    // the name stays empty and the command goes through without a schema.
    const Case cases[] = {
        {"CREATE VIEW v_rub AS select 1", kViewText, false, 1, "firm002.v_rub",
         "CREATE VIEW firm002.v_rub AS select 1"},
        {"create or replace function f_sum(a int) returns int", kProcedureText, false, 2, "firm002.f_sum",
         "create or replace function firm002.f_sum(a int) returns int"},
        {"CREATE PROCEDURE p_calc AS select 'FUNCTION'", kProcedureText, true, 1, "dbo.p_calc",
         "CREATE PROCEDURE dbo.p_calc AS select 'FUNCTION'"},
        {"CREATE PROC p_calc AS select 1", kProcedureText, true, 1, "dbo.p_calc", "CREATE PROC dbo.p_calc AS select 1"},
        {"CREATE PROCESS p AS 1", kProcedureText, false, 1, "", "CREATE PROCESS p AS 1"},
        {"CREATE VIEW   \t  v_wide AS select 1", kViewText, false, 1, "firm002.v_wide",
         "CREATE VIEW   \t  firm002.v_wide AS select 1"},
        {"-- a FUNCTION of old\n/* VIEW x */ CREATE /* new */ VIEW v2 AS select 1", kViewText, false, 1, "firm002.v2",
         "-- a FUNCTION of old\n/* VIEW x */ CREATE /* new */ VIEW firm002.v2 AS select 1"},
        {"CREATE TRIGGER t_ins AFTER INSERT ON ~RubFin~", kTriggerText, false, 1, "firm002.t_ins",
         "CREATE TRIGGER firm002.t_ins AFTER INSERT ON RUBFIN"},
        {"CREATE VIEW v AS select 1", kProcedureText, false, 1, "", "CREATE VIEW v AS select 1"},
        {"update ~RubFin~ set a = 1", kCommandText, false, 1, "", "update RUBFIN set a = 1"},
        {"CREATE VIEW (", kViewText, false, 1, "", "CREATE VIEW ("},
    };
    for (const Case& c : cases) {
        const PreparedObject prepared = PrepareObjectText(c.text, c.type, FirmContext(c.sqlServer));
        EXPECT_EQ(prepared.kind, c.kind) << c.text;
        EXPECT_EQ(prepared.name, c.name) << c.text;
        EXPECT_EQ(prepared.command, c.command) << c.text;
    }
    // With qualifiedTriggers off a trigger keeps its bare name, as needed on servers that refuse a
    // schema in CREATE TRIGGER.
    SqlObjectContext ownSchemaTriggers = FirmContext();
    ownSchemaTriggers.qualifiedTriggers = false;
    EXPECT_EQ(PrepareObjectText("CREATE TRIGGER t_ins AFTER INSERT", kTriggerText, ownSchemaTriggers).name, "t_ins");
}

TEST(ServiceTexts, NamesAndKindsAreFoundWithoutCase) {
    const char* text = "Alpha Beta";
    // The result points into the searched text itself: "Beta" starts 6 characters in. Null on
    // either side gives null.
    EXPECT_EQ(XStrStrNoCase(text, "beta"), text + 6);
    EXPECT_EQ(XStrStrNoCase(text, "gamma"), nullptr);
    EXPECT_EQ(XStrStrNoCase(nullptr, "beta"), nullptr);
    EXPECT_EQ(XStrStrNoCase(text, nullptr), nullptr);

    // Digits are read up to the first other character, so "FIRM_7x" is firm 7. Names without a
    // number give 0, the same as "FIRM_000", so 0 has to mean no firm to the callers.
    const std::pair<const char*, unsigned> firms[] = {{"FIRM_001.DSN", 1}, {"firm_042.dsn", 42}, {"FIRM_7x.DSN", 7},
                                                      {"FIRM_000.DSN", 0}, {"FIRM_abc.DSN", 0},  {"ROOT.DSN", 0}};
    for (const auto& [name, firm] : firms) EXPECT_EQ(FirmOfDsnFile(name), firm) << name;

    const std::pair<const char*, int> kinds[] = {
        {"MERO.MSS", 1}, {"mero.mss", 1}, {"Mero.Ora", 2}, {"MERO.MKD", 0}, {"-", 0}};
    for (const auto& [kind, dialect] : kinds) EXPECT_EQ(DialectOfKind(kind), dialect) << kind;
}

}  // namespace
}  // namespace velta::penrook
