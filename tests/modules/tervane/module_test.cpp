// Tervane's module frame: its export list, its tables, commands, dictionaries, a clean start-up and
// shut-down, and the window system it cannot run without.
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/loader.h"
#include "estimates/exports.h"
#include "import_layouts.h"
#include "maltorn/kernel.h"
#include "system/system_layer.h"
#include "tervane_fixture.h"
#include "universal_import_layouts.h"
#include "velta/abi/procs/molvex.h"

namespace velta::test {
namespace {

namespace tv = decl::tervane;

// Compared after loading and again after command 2, so a reopening must repeat the order of the
// start.
const std::vector<std::string> kOpenOrder = {"Tervane",   "KshDet",  "KshChanges", "KshChngDet",
                                             "KshDetStt", "KshTmpD", "KshCel",     "ChngCel"};

class TervaneModuleTest : public TervaneTest {
protected:
    void StartTervane() { Start("Tervane"); }
    // Asks the table service for the tables opened by Tervane's library, identified by its path,
    // and keeps the service's order. An empty list means that the module holds none open.
    std::vector<std::string> OpenTables() {
        std::vector<std::string> open;
        for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Tervane.so"))
            open.push_back(table->name);
        return open;
    }
};

TEST_F(TervaneModuleTest, ListsItsTwentyThreeExportsInOrderAndEachResolves) {
    StartTervane();
    const std::vector<std::string> expected = {"f_ProcTervaneExpend_",
                                               "f_ProcTervaneRevenues_",
                                               "f_BuildTmpD_",
                                               "f_ClearTmpD_",
                                               "f_GetNstrDtl_",
                                               "f_GetKEKVRcd_",
                                               "f_GetKPKVRcd_",
                                               "f_GetKDBRcd_",
                                               "b_KshKEKVCmbProc_",
                                               "b_KshKPKCmbProc_",
                                               "b_KshImpKPKCmbProc_",
                                               "b_KshOrgCmbProc_",
                                               "b_KshKDBCmbProc_",
                                               "_Import_Smt_",
                                               "f_Import_ChngSmt",
                                               "_Import_ChngSmt",
                                               "f_cmbAddItemKshOrg",
                                               "f_KshSelKPKforReport_",
                                               "f_KshSelOrgForReport_",
                                               "AccCompare_",
                                               "GetKshOrgTopLevel",
                                               "f_KshSumSmAndCh_",
                                               "f_KshSelKPKforReportEdt_"};
    ASSERT_EQ(expected.size(), 23u);
    EXPECT_EQ(Host().linker().Exports("Tervane"), expected);
    // Being listed is not enough: each name must also lead to an address, or a caller linking to
    // it would fail.
    for (const std::string& name : expected) EXPECT_NE(Host().linker().Find("Tervane", name), nullptr) << name;
    // An empty network has top level 0, an organisation without a group may be changed, and the detail
    // setting follows CrtParm.
    EXPECT_EQ(Call<tv::GetKshOrgTopLevel>(), 0);
    EXPECT_EQ(Call<tv::AccCompare_>(17), 0);
    EXPECT_EQ(Call<tv::f_GetNstrDtl_>(), 0);
    // The same call answered 0 a line earlier. The 1 after this insert shows that the setting is
    // read again on each call and not kept from the start.
    Database().Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmR', '1')");
    EXPECT_EQ(Call<tv::f_GetNstrDtl_>(), 1);
}

// Molvex's sum as a recording double: the request as it arrives, and its own field as the answer.
std::string g_sumRequest;
int64_t g_sum = 0;
MeroFD g_sumField = DataField("fSum", &g_sum, kTypeSum, 0, 6);
// Writes the nine arguments into one text, then sets both flags and returns the address of its own
// field. The test can thus check what was passed in and, by comparing pointers, that the answer
// comes back untouched.
MeroFD* RecordSumRequest(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                         uint8_t* variant, uint8_t* found, uint8_t* byGroup, const char* revenueCode) {
    // The numbers go through to_string because a uint8_t would otherwise be appended as a
    // character. The two flags stand together without a space, so a request with both clear reads
    // "1 2 00 25010100" at its end.
    g_sumRequest = std::to_string(*date) + " " + kpkv + " " + kekv + " " + std::to_string(*receiver) + " " +
                   std::to_string(*fund) + " " + std::to_string(*variant) + " " + std::to_string(*found) +
                   std::to_string(*byGroup) + " " + revenueCode;
    *found = 1;
    *byGroup = 1;
    return &g_sumField;
}

TEST_F(TervaneModuleTest, TheEstimateSumWithChangesIsTheOrganisationNetworksAnswer) {
    StartTervane();
    // Molvex is not there yet, so the function has nobody to ask and answers null instead of
    // failing.
    EXPECT_EQ(Call<tv::f_KshSumSmAndCh_>(uint16_t{9200}, "0611010", "2210", 12345, uint8_t{1}, uint8_t{2}, "25010100"),
              nullptr);
    // The double is added after Tervane was loaded and the next call already reaches it, so the
    // function is looked up when it is needed and not bound for good at the start.
    Host().linker().HostModule("Molvex").Add<decl::molvex::KshSumYearOnParams_, &RecordSumRequest>();
    EXPECT_EQ(Call<tv::f_KshSumSmAndCh_>(uint16_t{9200}, "0611010", "2210", 12345, uint8_t{1}, uint8_t{2}, "25010100"),
              &g_sumField);
    // The 00 shows that both flags arrive cleared. The double sets them to 1 only after it has
    // recorded them.
    EXPECT_EQ(g_sumRequest, "9200 0611010 2210 12345 1 2 00 25010100");
}

TEST_F(TervaneModuleTest, OpensItsTablesInOrderLinksThreeDictionariesAndUnloadsWithoutAnExitReport) {
    StartTervane();
    EXPECT_EQ(OpenTables(), kOpenOrder);
    EXPECT_EQ(
        CallsOf("env.LinkDictionary TERVANE"),
        (std::vector<std::string>{"env.LinkDictionary TERVANE _KSHKEEP 2", "env.LinkDictionary TERVANE _KSH_IMP 2",
                                  "env.LinkDictionary TERVANE _KSH_PRW 2"}));
    for (const char* name : {"Tervane_KEKVDop", "KshTmpD_Auto", "ChngCel_Col", "prmKshMyNetCd", "IMPORG_SUTV12"})
        EXPECT_NE(Host().platform().dictionaries().Find(name), nullptr) << name;
    EXPECT_EQ(Host().platform().dictionaries().Find("IMPSMT_KEKV"), nullptr) << "the layouts are not linked";

    // Emptying the transcript here leaves only what the unloading itself writes, so one note can
    // be expected exactly.
    Host().transcript().Clear();
    Host().loader().Unload("Tervane");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note), std::vector<std::string>{"unloaded Tervane"});
    EXPECT_EQ(Host().linker().Exports("Tervane"), std::vector<std::string>{});
}

TEST_F(TervaneModuleTest, CommandOneClosesTheTablesAndTwoReopensThem) {
    StartTervane();
    // The calls recorded while the module started must not mix with the closes expected below.
    Host().transcript().Clear();
    ASSERT_TRUE(Host().kernel().SendCommand("TERVANE", 1, 0));
    EXPECT_EQ(OpenTables(), std::vector<std::string>{});
    std::vector<std::string> closes;
    // The closing order is not simply the opening order reversed. The first six tables close
    // backwards, from KshTmpD to Tervane, and then KshCel and ChngCel close in the order they were
    // opened.
    for (const char* table :
         {"KshTmpD", "KshDetStt", "KshChngDet", "KshChanges", "KshDet", "Tervane", "KshCel", "ChngCel"})
        closes.push_back(std::string("MALTORN.s_CloseBase_(") + table + ", 0, \"TERVANE\")");
    EXPECT_EQ(CallsOf("MALTORN.s_CloseBase_"), closes);
    // These commands are sent while the tables are closed, so one that opened them by mistake
    // would show in the list.
    for (int command : {3, 4}) ASSERT_TRUE(Host().kernel().SendCommand("TERVANE", command, 0));
    EXPECT_EQ(OpenTables(), std::vector<std::string>{}) << "other commands do nothing";

    ASSERT_TRUE(Host().kernel().SendCommand("TERVANE", 2, 0));
    EXPECT_EQ(OpenTables(), kOpenOrder);
    // The reopened table reads a row inserted after the command.
    TableDescr* cells = Service().OpenTablesOf(BinaryDir() / "modules" / "Tervane.so").back();
    // The row goes in by plain SQL, past the table service, so the descriptor can find it only by
    // reading the database. Top and a single Next then reach it through index 1.
    Database().Execute("INSERT INTO ChngCel (ChngCel_Rcd, ChngCel_DetRcd, ChngCel_Col) VALUES (5, 90, 13)");
    Service().SetIndex(cells, 1);
    Service().Top(cells);
    ASSERT_EQ(Service().Next(cells), 1);
    EXPECT_EQ(Rows("SELECT ChngCel_Rcd, ChngCel_DetRcd, ChngCel_Col FROM ChngCel", 3),
              std::vector<std::string>{"5|90|13"});
    EXPECT_EQ(Service().Count(cells, 1), 1);
}

// Index 2 of the estimate rows: one row per spending unit, estimate, KEKV, KPKV, organisation and KDB.
TEST_F(TervaneModuleTest, TheRowKeyRefusesASecondRowOfTheSameCodes) {
    Start();
    TableDescr* rows = State().rows;
    estimates::KshDetRecord& row = *State().row;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each changes at most one code of the row that fill prepares.
        void (*change)(estimates::KshDetRecord&);
        int inserted;
    };
    const Case cases[] = {
        {"the same codes", [](estimates::KshDetRecord&) {}, 0},
        {"another network code", [](estimates::KshDetRecord& r) { r.krk = 52; }, 1},
        {"another estimate", [](estimates::KshDetRecord& r) { r.kshRcd = 11; }, 1},
        {"another KEKV", [](estimates::KshDetRecord& r) { r.kekvRcd = 41; }, 1},
        {"another KPKV", [](estimates::KshDetRecord& r) { r.kpkvRcd = 8; }, 1},
        {"another organisation", [](estimates::KshDetRecord& r) { r.orgRcd = 18; }, 1},
        {"another KDB", [](estimates::KshDetRecord& r) { r.kdbRcd = 3; }, 1},
    };
    int64_t record = 1;
    // Builds the same base row each time and lets the case alter it. The record number rises with
    // every call, 1 for the base row and 2 to 8 for the cases, so a refusal cannot come from a
    // repeated number.
    auto fill = [&](const Case& c) {
        row = {};
        row.rcd = record++;
        row.krk = 63;
        row.kshRcd = 10;
        row.kekvRcd = 40;
        row.kpkvRcd = 7;
        row.orgRcd = 17;
        c.change(row);
    };
    // The case sets the network code to 52 and the next line puts 63 back, which leaves the
    // unaltered base row. It has to be stored first, since the first case expects to collide with
    // it.
    fill(cases[1]);
    row.krk = 63;
    ASSERT_EQ(Service().Insert(rows), 1);
    for (const Case& c : cases) {
        fill(c);
        EXPECT_EQ(Service().Insert(rows), c.inserted) << c.what;
    }
    // One base row and the six cases that differ in a code make 7. The refused row left nothing
    // behind.
    EXPECT_EQ(Rows("SELECT count(*) FROM KshDet", 1), std::vector<std::string>{"7"});
}

// Needs no host: the layouts are static descriptions that can be read without loading the module.
TEST(TervaneLayouts, TheImportLayoutsHoldTheirFields) {
    const std::vector<FdHead*> estimates = estimates::EstimateLayoutEntries();
    const std::vector<FdHead*> changes = estimates::ChangeLayoutEntries();
    ASSERT_EQ(estimates.size(), 37u);
    ASSERT_EQ(changes.size(), 43u);
    EXPECT_STREQ(estimates[1]->name, "IMPSMT_KDB");
    EXPECT_EQ(static_cast<MeroFD*>(estimates[1])->length, 30);
    EXPECT_STREQ(changes[4]->name, "IMPCHS_KDB");  // after BASIS, BUDGET, COMENT and DAT: ascending by name
    EXPECT_EQ(static_cast<MeroFD*>(changes[4])->length, 10);
    EXPECT_STREQ(estimates.back()->name, "IMPSMT_VDK");
    EXPECT_STREQ(changes.back()->name, "IMPCHS_VDK");
    int sums = 0;
    // The array of sum fields ends with a null pointer. The loop stops there and counts on the
    // way, so the 26 below also guards against a misplaced end.
    for (MeroFD* const* field = estimates::ImportSumFields(); *field != nullptr; ++field, ++sums)
        EXPECT_TRUE(std::string((*field)->name).starts_with("IMPORG_")) << (*field)->name;
    EXPECT_EQ(sums, 26);
}

// _KSH_IMP is the one definition all three modules carry: the module's own variables hold the fields
// it reads, and a variable that cannot hold its field's value, or a field the layout lacks, is refused.
TEST(TervaneLayouts, TheOlderLayoutKeepsTheModulesValuesInItsVariables) {
    EXPECT_EQ(estimates::KshImpEntries().size(), 127u);
    // Addresses are compared, not values: a field must point straight into the module's variable,
    // so that what an import reads into the field appears there without copying.
    EXPECT_EQ(estimates::KshImpField("IMPORG_YEAR")->storage, &estimates::g_textImportCodes.year);
    EXPECT_EQ(estimates::TextImportCodeField(estimates::kCodeEdrpou)->storage, estimates::g_textImportCodes.edrpou);
    EXPECT_EQ(estimates::KshImpField("DetStt_IsUser"), nullptr);

    // Two variables are too small on purpose, 2 bytes for a 4-byte number and 5 bytes for an
    // 81-byte text. The third has a fitting type but is bound to a name that the layout lacks.
    int16_t shortNumber = 0;
    char shortText[5] = "";
    int32_t number = 0;
    struct Case {
        obligations::LayoutVariable variable;
        const char* refusal;
    };
    const Case cases[] = {
        {obligations::VariableOf("IMPORG_KPOL", shortNumber),
         "layout field IMPORG_KPOL: a variable of 2 bytes for a value of 4"},
        {obligations::VariableOf("IMPORG_NOM", shortText),
         "layout field IMPORG_NOM: a variable of 5 bytes for a value of 81"},
        {obligations::VariableOf("IMPORG_NONE", number), "the layout has no field IMPORG_NONE"},
    };
    for (const Case& c : cases) {
        // The refusal comes from the constructor. Reaching the line after it is a failure, and the
        // message must name the field and, for a size mismatch, both sizes.
        try {
            obligations::ImportLayout layout(obligations::OlderLayoutFields(), obligations::OlderLayoutTableFields(),
                                             std::span(&c.variable, 1));
            ADD_FAILURE() << c.refusal;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
    }
    // The counterpart of the refusals: an int32_t has the 4 bytes that IMPORG_KPOL needs, so the
    // layout is built and the field uses this variable as its storage.
    const obligations::LayoutVariable fitting = obligations::VariableOf("IMPORG_KPOL", number);
    obligations::ImportLayout layout(obligations::OlderLayoutFields(), obligations::OlderLayoutTableFields(),
                                     std::span(&fitting, 1));
    EXPECT_EQ(layout.Field("IMPORG_KPOL")->storage, &number);
}

using TervaneDeathTest = TervaneModuleTest;

TEST_F(TervaneDeathTest, AFailingWindowSystemIsReportedAndEndsTheProcess) {
    // In this style the child process starts the test binary anew and runs up to the death
    // statement, instead of continuing from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The host is started inside the statement, so it lives in the child that is expected to exit.
    // The window export is removed before Tervane is loaded, since the failure must meet the
    // module's start. The child has to end with code 1 and print the box; the brackets and bars
    // are escaped because the text is a regular expression.
    EXPECT_EXIT(
        {
            StartHost(Config("Tervane"));
            Host().system().RemoveHostExport(kHostExecutable, "s_InitWindow");
            Host().loader().Load("Tervane");
        },
        ::testing::ExitedWithCode(1), "\\[box\\] Ошибка\n  \\| Ошибка инициализации оконной подсистемы\n");
}

}  // namespace
}  // namespace velta::test
