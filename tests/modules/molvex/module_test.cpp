// Molvex's module frame: its export list, its tables in their open and close orders (the bank
// statements' links only for developers), commands, dictionaries and a clean shut-down.
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/loader.h"
#include "maltorn/kernel.h"
#include "molvex_fixture.h"
#include "organisation_network/exports.h"

namespace velta::test {
namespace {

namespace molvex = decl::molvex;

// The order is part of the check: the tests compare whole lists, so a table opened at another
// place fails as a missing one does.
const std::vector<std::string> kOpenOrder = {
    "KshOrg",     "KshOrgEdt", "KshKVV",     "KshOrgKVV",      "KshOrgKVVEdt", "KshOrgKPKEdt", "KshOrgKPK",
    "KshOrgKDB",  "KshOrgSch", "KshOrgGrp",  "KshTmpS",        "KshDistr",     "KshDstrDet",   "KshDKU",
    "KshDKUHist", "KshNst",    "KshHistory", "KshDistrInFlow", "DstrDetCel"};
// This can't be derived by reversing the open order. The first thirteen tables close nearly in
// reverse, but KshOrgKVVEdt closes before KshOrgKPKEdt, and the last six, from KshDKU on, close in
// the order they were opened.
const std::vector<std::string> kCloseOrder = {
    "KshDstrDet",   "KshDistr",     "KshTmpS",    "KshOrgGrp",      "KshOrgSch", "KshOrgKDB", "KshOrgKPK",
    "KshOrgKVVEdt", "KshOrgKPKEdt", "KshOrgKVV",  "KshKVV",         "KshOrgEdt", "KshOrg",    "KshDKU",
    "KshDKUHist",   "KshNst",       "KshHistory", "KshDistrInFlow", "DstrDetCel"};

// The list is taken by value, so the constants stay whole. The other names keep their order.
std::vector<std::string> Without(std::vector<std::string> tables, const std::string& name) {
    std::erase(tables, name);
    return tables;
}

class MolvexModuleTest : public MolvexTest {
protected:
    // The table service is asked by the library's path, which must lie in the same folder that
    // Start sets as the module folder.
    std::vector<std::string> OpenTables() {
        std::vector<std::string> open;
        for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Molvex.so"))
            open.push_back(table->name);
        return open;
    }
    std::vector<std::string> Closes() {
        std::vector<std::string> closes;
        // The prefix "MALTORN.s_CloseBase_(" is 21 characters long, so the table's name starts at
        // 21 and runs to the first comma. For a call that goes on with "KshOrg," the comma is at
        // 27, and 27 - 21 = 6 characters are taken.
        for (const std::string& call : CallsOf("MALTORN.s_CloseBase_("))
            closes.push_back(call.substr(21, call.find(',') - 21));
        return closes;
    }
};

TEST_F(MolvexModuleTest, ListsItsTenExportsInOrderAndEachResolves) {
    Start();
    const std::vector<std::string> expected = {"KshGetNetCdByCdSte_",
                                               "KshGetLevByNetCd_",
                                               "KshGetRMByCdSte_",
                                               "KshGetOrgRcd_",
                                               "fillKshTmpS_",
                                               "_Import_FPO",
                                               "KshGetNetCdByCdSteAndYear_",
                                               "KshGetNetCdByCdSteAndYearTopLevel_",
                                               "DeleteFromKshDistrInFlow_",
                                               "KshSumYearOnParams_"};
    EXPECT_EQ(Host().linker().Exports("Molvex"), expected);
    // The list above gives only names; this checks that each one also leads to an address.
    for (const std::string& name : expected) EXPECT_NE(Host().linker().Find("Molvex", name), nullptr) << name;
}

// The developer byte decides whether the table service opens and closes KshDistrInFlow; commands 1
// and 2 close and reopen, 3 and 4 change nothing.
TEST_F(MolvexModuleTest, OpensAndClosesInItsOrdersTheFlowLinksOnlyForDevelopers) {
    for (bool developer : {true, false}) {
        SCOPED_TRACE(developer ? "developer" : "user");
        const std::vector<std::string> opens = developer ? kOpenOrder : Without(kOpenOrder, "KshDistrInFlow");
        const std::vector<std::string> closes = developer ? kCloseOrder : Without(kCloseOrder, "KshDistrInFlow");
        Start(developer);
        EXPECT_EQ(OpenTables(), opens);
        // Closes reads the transcript, so it is cleared to leave only what command 1 closes.
        Host().transcript().Clear();
        ASSERT_TRUE(Host().kernel().SendCommand("MOLVEX", 1, 0));
        EXPECT_EQ(OpenTables(), std::vector<std::string>{});
        EXPECT_EQ(Closes(), closes);
        // Commands 3 and 4 are sent once with the tables closed and once with them open, because a
        // command that opened tables would go unnoticed in the open state, and one that closed
        // them in the closed state.
        for (int command : {3, 4}) ASSERT_TRUE(Host().kernel().SendCommand("MOLVEX", command, 0));
        EXPECT_EQ(OpenTables(), std::vector<std::string>{}) << "commands 3 and 4 change nothing";
        ASSERT_TRUE(Host().kernel().SendCommand("MOLVEX", 2, 0));
        EXPECT_EQ(OpenTables(), opens);
        for (int command : {3, 4}) ASSERT_TRUE(Host().kernel().SendCommand("MOLVEX", command, 0));
        EXPECT_EQ(OpenTables(), opens) << "commands 3 and 4 change nothing";
        // The host is taken down by hand so that the next pass can start one with the other
        // developer byte. GoogleTest calls TearDown again after the body, so it has to bear a
        // second call.
        TearDown();
    }
}

// Statements reach the bank statements' links, the estimate tables and the KDB and region
// dictionaries whatever the table service keeps open: without the developer byte they exist too.
TEST_F(MolvexModuleTest, TheTablesItsStatementsReachExistWithoutTheDeveloperByte) {
    Start(false);
    // A count of 0 shows that the table exists and is empty; for a missing table the statement
    // itself would fail.
    for (const char* table : {"Tervane", "KshDet", "KshChanges", "KshChngDet", "KshKDB", "KshRgn"})
        EXPECT_EQ(Rows(std::string("SELECT count(*) FROM ") + table, 1), std::vector<std::string>{"0"}) << table;
    Execute(
        "INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (1, 10, 77), (2, 11, "
        "78)");
    // The export reaches the table by a statement, although the table service hasn't opened it for
    // this module. Link 1 goes and link 2, of flow 78, stays.
    EXPECT_EQ(Call<molvex::DeleteFromKshDistrInFlow_>(77), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Rows("SELECT FlwDstr_Rcd FROM KshDistrInFlow", 1), std::vector<std::string>{"2"});
    // Running the statement must not have opened the table in the service as a side effect.
    EXPECT_EQ(OpenTables(), Without(kOpenOrder, "KshDistrInFlow"));
}

TEST_F(MolvexModuleTest, LinksTwelveDictionariesInOrderAndUnloadsWithoutAnExitReport) {
    Start();
    std::vector<std::string> links;
    // The order of these names is the expected order of linking, since the calls are compared as
    // one list.
    for (const char* name : {"_KSH_TBL", "_KSH_IMP", "_KSH_SPR", "_KSHKEEP", "_SYSKBK", "_STE_BAS", "_KSH_PRW",
                             "_SKLKRT", "_SKLN", "_SKLOU", "_SSUFLD", "_KSHFIMP"})
        links.push_back(std::string("env.LinkDictionary MOLVEX ") + name + " 2");
    EXPECT_EQ(CallsOf("env.LinkDictionary MOLVEX"), links);
    // A sample of columns is looked up by name, to show that the linked dictionaries can really be
    // read and not just that the link calls were made.
    for (const char* name : {"KshOrg_CdSte", "OrgEdt_Oper", "OrgKPKE_IDKVV", "KshHistory_Date", "KshDKU_DtEnd",
                             "KshKVV_Del", "Tervane_KEKVDop", "DstrDetCel_Col", "FlwDstr_Mot"})
        EXPECT_NE(Host().platform().dictionaries().Find(name), nullptr) << name;

    // The notes written while loading are dropped, so that the exact comparison below sees only
    // what unloading writes.
    Host().transcript().Clear();
    Host().loader().Unload("Molvex");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note), std::vector<std::string>{"unloaded Molvex"});
    // The linker must forget the exports too, or a caller could still find an address in the
    // unloaded library.
    EXPECT_EQ(Host().linker().Exports("Molvex"), std::vector<std::string>{});
}

// Each table keeps a row with all its columns, and its first key refuses a second row of it.
TEST_F(MolvexModuleTest, TheTablesStoreTheirRowsAndTheirFirstKeysAreUnique) {
    Start();
    struct Case {
        const char* insert;
        const char* read;
        const char* row;
    };
    // Each read selects three columns, the number passed to Rows below. The record 5000000000 is
    // larger than 32 bits can hold, so it comes back whole only from a 64-bit column.
    const Case cases[] = {
        {"INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KRK, KshOrg_DtBeg) VALUES (7, '000450', '2026-01-02')",
         "SELECT KshOrg_Rcd, KshOrg_KRK, KshOrg_DtBeg FROM KshOrg", "7|000450|2026-01-02"},
        {"INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (5000000000, 6, 7)",
         "SELECT FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd FROM KshDistrInFlow", "5000000000|6|7"},
        {"INSERT INTO DstrDetCel (DstrDetCel_Rcd, DstrDetCel_DetRcd, DstrDetCel_Col) VALUES (1, 9, 13)",
         "SELECT DstrDetCel_Rcd, DstrDetCel_DetRcd, DstrDetCel_Col FROM DstrDetCel", "1|9|13"},
    };
    for (const Case& c : cases) {
        Execute(c.insert);
        EXPECT_EQ(Rows(c.read, 3), std::vector<std::string>{c.row}) << c.insert;
        // The very same statement is run again, so its record number is already taken and the
        // insert must throw.
        EXPECT_ANY_THROW(Execute(c.insert)) << c.insert;
    }
}

}  // namespace
}  // namespace velta::test
