// Every statement text the modules run, rewritten as the host rewrites it and run against the
// tables as the host has them: the modules' tables from their descriptors, the host's own from
// resources/schema/. A text that fails here would fail on every execution. Texts a module builds
// at run time are built here by the module's own code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>

#include "budget_tables.h"
#include "combo_texts.h"
#include "estimate_tables.h"
#include "flow_tables.h"
#include "import_tables.h"
#include "journal_sql.h"
#include "key_statement.h"
#include "loader_texts.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "reference_sources.h"
#include "report_texts.h"
#include "sql/rewrite.h"
#include "sql/statement_runner.h"
#include "statement_corpus.h"
#include "storage/connection.h"
#include "storage/schema_files.h"
#include "storage/storage_error.h"
#include "storage/table_schema.h"
#include "visa_tables.h"

namespace velta::test {
namespace {

const std::filesystem::path kResources = VELTA_RESOURCE_DIR;

// Every table a module describes; the statements read them as the table service creates them,
// or as resources/schema/ has them when they are the host's.
// Each module names its own copy of the shared working tables; no statement reads them by name.
const TableDescr kCommitmentKekv = obligations::CommitmentKekvTable("tmKEKV");
const TableDescr kAnalyticsSums = obligations::AnalyticsSumsTable("tRubAnl");
const TableDescr* const kModuleTables[] = {
    &obligations::g_rubFinTable,    &obligations::g_rubFkekTable,
    &obligations::g_tRubFkekTable,  &kCommitmentKekv,
    &obligations::g_rubRecTable,    &obligations::g_rubKekvTable,
    &obligations::g_rubDTable,      &obligations::g_bnkDocRTable,
    &obligations::g_rfoGrpTable,    &obligations::g_rfoGrpITable,
    &obligations::g_rfoGrpIShTable, &obligations::g_fDocSPayTable,
    &obligations::g_finAnlTable,    &obligations::g_tFinAnlTable,
    &obligations::g_prdDocUsrTable, &kAnalyticsSums,
    &estimates::g_tervaneTable,     &estimates::g_kshDetTable,
    &estimates::g_kshChangesTable,  &estimates::g_kshChngDetTable,
    &estimates::g_kshDetSttTable,   &estimates::g_kshTmpDTable,
    &estimates::g_kshCelTable,      &estimates::g_chngCelTable,
    &network::g_kshOrgTable,        &network::g_kshOrgEdtTable,
    &network::g_kshKvvTable,        &network::g_kshOrgKvvTable,
    &network::g_kshOrgKvvEdtTable,  &network::g_kshOrgKpkTable,
    &network::g_kshOrgKpkEdtTable,  &network::g_kshOrgKdbTable,
    &network::g_kshOrgSchTable,     &network::g_kshOrgGrpTable,
    &network::g_kshTmpSTable,       &network::g_kshDistrTable,
    &network::g_kshDstrDetTable,    &network::g_kshDkuTable,
    &network::g_kshDkuHistTable,    &network::g_kshNstTable,
    &network::g_kshHistoryTable,    &network::g_kshDistrInFlowTable,
    &network::g_dstrDetCelTable,    &network::g_kshRgnTable,
    &network::g_kshKdbTable,        &obligations::g_finFlowTable,
    &dobrant::g_avnFlwTable,        &budget::g_bdjTable,
    &budget::g_bdjStrTable,         &budget::g_bdjStrRcvTable,
    &budget::g_bdjStrSchDTable,     &budget::g_bdjStrSchKTable,
    &budget::g_bdjStrSchPrTable,    &budget::g_bdjParamTable,
    &budget::g_bdjPSldTable,        &budget::g_bdjResultTable,
    &budget::g_dogIspTable,         &budget::g_bdjAccTable,
    &budget::g_bdjAccVdTable,       &budget::g_bdjNstTable,
    &budget::g_bdjRepExTable,       &budget::g_bdjRepSmTable,
    &budget::g_bdjVisaDependTable,  &budget::g_bdjVisaMarksTable,
};

class SqlCorpusTest : public ::testing::TestWithParam<CorpusStatement> {
protected:
    static void SetUpTestSuite() {
        folder_ = std::filesystem::temp_directory_path() / ("velta_sql_corpus_" + std::to_string(getpid()));
        database_ = std::make_unique<storage::Connection>(folder_ / "corpus.db", std::chrono::milliseconds(1000));
        storage::CreateSchemaTables(*database_, kResources / "schema");
        // A host table that a module describes in part must have every column of the descriptor.
        for (const TableDescr* table : kModuleTables)
            storage::EnsureTable(*database_, "main", storage::SchemaOf(*table));
    }
    static void TearDownTestSuite() {
        database_.reset();
        std::filesystem::remove_all(folder_);
    }
    static std::filesystem::path folder_;
    static std::unique_ptr<storage::Connection> database_;
};

std::filesystem::path SqlCorpusTest::folder_;
std::unique_ptr<storage::Connection> SqlCorpusTest::database_;

// The statements run with every parameter NULL inside a savepoint that is rolled back, so each
// sees the schema as created.
TEST_P(SqlCorpusTest, RewritesAndRunsAgainstTheSchema) {
    const CorpusStatement& statement = GetParam();
    SCOPED_TRACE(statement.location);
    ASSERT_FALSE(statement.mssql.empty()) << statement.name;
    ASSERT_FALSE(statement.oracle.empty()) << statement.name;
    const sql::RewriteResult rewrite = sql::Rewrite(statement.mssql);
    ASSERT_TRUE(rewrite.ok()) << rewrite.error;
    ASSERT_FALSE(rewrite.call) << "server procedures are checked where they are registered";
    database_->Execute("SAVEPOINT corpus");
    // With every parameter NULL, a row written into a column that takes no NULL (a module table's)
    // is refused only once the statement prepared and ran against the schema.
    const std::string error = sql::RunStatements(database_->Handle(), rewrite, [](const std::string& sql) {
        try {
            database_->Prepare(sql).Run();
            return std::string();
        } catch (const storage::PrepareError& e) {
            return e.Reason();
        } catch (const storage::StorageError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_TRUE(error.empty() || error.starts_with("NOT NULL constraint failed: ")) << error;
    database_->Execute("ROLLBACK TO corpus; RELEASE corpus");
}

std::string CaseName(const ::testing::TestParamInfo<CorpusStatement>& info) {
    std::string name = info.param.module + "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Savrel reads a commitment by the key of RubRec's index 2; an index the table lacks would leave
// the text without its where clause, so that case fails with what is wrong.
CorpusStatement CommitmentByKey() {
    const savrel::KeyStatement statement = savrel::KeyStatementOf(obligations::g_rubRecTable, 2);
    if (statement.keys.empty()) return {"Savrel", "RubRec without index 2", "", "", "QueryByKey(RubRec, 2)"};
    return {"Savrel", statement.name, statement.text, statement.text, "QueryByKey(RubRec, 2)"};
}

// Brasko's settlements journal assembles its three statements with or without the group filter and
// the join of the station's sites.
void AddJournalStatements(std::vector<CorpusStatement>& statements) {
    using brasko::JournalVariant;
    for (const JournalVariant variant : {JournalVariant{false, false}, JournalVariant{true, false},
                                         JournalVariant{false, true}, JournalVariant{true, true}}) {
        const std::string form =
            std::string(variant.groupFilter ? " group" : "") + (variant.multiSite ? " multi-site" : "");
        for (auto [name, text] : {std::pair{brasko::kJrnCntName, brasko::JrnCntText(variant)},
                                  std::pair{brasko::kJrnAcnDtName, brasko::JrnAcnDtText(variant)},
                                  std::pair{brasko::kJrnAcnCDName, brasko::JrnAcnCDText(variant)}})
            statements.push_back({"Brasko", name + form, text, text, "journal_sql.cpp"});
    }
}

// Tervane's classification lists and lookups, in every form they are assembled in.
void AddComboStatements(std::vector<CorpusStatement>& statements) {
    using namespace estimates;
    auto add = [&](std::string name, std::string text) {
        statements.push_back({"Tervane", std::move(name), text, text, "combo_texts.cpp"});
    };
    for (int all = 0; all < 2; ++all)
        for (int organisation = 0; organisation < 2; ++organisation)
            for (int edits = 0; edits < 2; ++edits)
                add("qListKPK" + std::string(all ? " all" : "") + (organisation ? " organisation" : "") +
                        (edits ? " edits" : ""),
                    KpkListText(kServerMsSql, {all == 1, organisation == 1, edits == 1}));
    add("qListKPK import", ImportKpkListText(kServerMsSql));
    add("KPKV lookup", KpkLookupText(kServerMsSql, "sKshDet_KPKVCd", "sKshDet_KPKVNm"));
    for (const uint8_t flags : {uint8_t{1}, uint8_t{2}, uint8_t{2 + 4}, uint8_t{2 + 16}}) {
        add("qListKEKV flags " + std::to_string(flags), KekvListText(kServerMsSql, flags));
        add("KEKV lookup flags " + std::to_string(flags),
            KekvLookupText(kServerMsSql, "sKshDet_KEKVCd", "sKshDet_KEKVNm", flags));
    }
    add("qListKDB", KdbListText(kServerMsSql));
    add("KDB lookup", KdbLookupText(kServerMsSql, "sKshDet_KDBCd", "sKshDet_KDBNm"));
}

// Quilmar's reference statements of every kind, plain and limited by each access type, with and without
// the used-analytics join, and its access count with and without the custom dictionary.
void AddReferenceStatements(std::vector<CorpusStatement>& statements) {
    using namespace budget;
    auto add = [&](std::string name, std::string text) {
        statements.push_back({"Quilmar", std::move(name), text, text, "reference_sources.cpp"});
    };
    constexpr uint16_t kKinds[] = {9, 10, 11, 25, 28, 29, 33, 43, 51, 1001};
    for (const uint16_t kind : kKinds)
        for (const bool used : {false, true})
            for (const uint8_t language : {uint8_t{1}, uint8_t{2}}) {
                if (language == 2 && kind != 51) continue;
                const SourceOptions options{used, language, estimates::kServerMsSql};
                const std::string form =
                    " kind " + std::to_string(kind) + (used ? " used" : "") + (language == 2 ? " language 2" : "");
                add("plain" + form, ReferenceSourceSql(kind, 7, options));
                for (const int viewMode : {1, 2})
                    add("access " + std::to_string(viewMode) + form,
                        AccessSourceSql(kind, 7, AccessTypeOf(kind, viewMode).value_or(-1), options));
            }
    for (const int32_t type : {3, 5, 9})
        for (const uint16_t kind : {uint16_t{0}, uint16_t{1001}})
            add("qSprAcc type " + std::to_string(type) + " kind " + std::to_string(kind),
                AccessObjectsCountSql(type, kind));
}

// Quilmar's report engine clearing its report tables, for the whole workstation and for one budget.
void AddReportStatements(std::vector<CorpusStatement>& statements) {
    for (const char* table : {"BdjRepEx", "BdjRepSm"})
        for (const int32_t budget : {0, 12}) {
            const std::string text = budget::ReportClearSql(table, 3, budget);
            statements.push_back({"Quilmar", std::string("pClRpTbl ") + table + " " + std::to_string(budget), text,
                                  text, "report_texts.cpp"});
        }
    // The analytics union over every kind it reads, each level once as it is and once restricted.
    constexpr uint16_t kKinds[] = {3, 9, 10, 25, 28, 29, 33, 51, 54, 1001, 7};
    std::vector<budget::UnionLevel> levels;
    for (const uint16_t kind : kKinds)
        for (const bool restricted : {false, true})
            levels.push_back({kind, static_cast<int32_t>(levels.size() + 1), restricted});
    for (const bool used : {false, true})
        for (const int32_t type : {1, 2}) {
            const std::string text = budget::AnalyticsUnionSql(levels, type, {7, used, 1, estimates::kServerMsSql});
            statements.push_back({"Quilmar", "AllTrSpTp" + std::to_string(type) + "_" + (used ? " used" : ""), text,
                                  text, "report_texts.cpp"});
        }
}

// Quilmar's budget data loaders' texts over one and several numbers, each scheme alone and both.
void AddLoaderStatements(std::vector<CorpusStatement>& statements) {
    using namespace budget;
    auto add = [&](std::string name, std::string text) {
        statements.push_back({"Quilmar", std::move(name), text, text, "loader_texts.cpp"});
    };
    constexpr uint16_t kKinds[] = {51, 29};
    constexpr int32_t kAccounts[] = {945, 946};
    constexpr int64_t kItems[] = {1001, 1002};
    add("RcvSuit", SuitableCardsSql(kKinds));
    add("BdjPrw debit", SchemePostingsSql(kAccounts, {}));
    add("BdjPrw credit", SchemePostingsSql({}, kAccounts));
    add("BdjPrw both", SchemePostingsSql(std::span(kAccounts).first(1), std::span(kAccounts).last(1)));
    add("AnlLvl", CardLevelsSql(kKinds));
    add("SAnlRcv", CardReceiversSql(kKinds));
    add("pXAnlCashe one level", ItemChainsSql(1, kItems));
    add("pXAnlCashe three levels", ItemChainsSql(3, kItems));
}

std::vector<CorpusStatement> AllStatements() {
    std::vector<CorpusStatement> statements = ReadCorpus(kResources / "sql");
    statements.push_back(CommitmentByKey());
    AddJournalStatements(statements);
    AddComboStatements(statements);
    AddReferenceStatements(statements);
    AddReportStatements(statements);
    AddLoaderStatements(statements);
    return statements;
}

INSTANTIATE_TEST_SUITE_P(Statements, SqlCorpusTest, ::testing::ValuesIn(AllStatements()), CaseName);

TEST(SqlCorpusFiles, NameEachStatementOnceInItsModule) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const CorpusStatement& statement : AllStatements())
        EXPECT_TRUE(seen.insert({statement.module, statement.name}).second) << statement.location;
    EXPECT_GE(seen.size(), 20u);
}

}  // namespace
}  // namespace velta::test
