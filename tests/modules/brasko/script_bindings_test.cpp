// The script language's bindings of other modules' procedures: every entry as the transcription
// lists it, the argument vectors, the answers through module fields, explicit loading and the
// posting-entry readers.
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "brasko_fixture.h"
#include "maltorn/list_dialog.h"
#include "neighbour_fakes.h"
#include "network_tables.h"
#include "organisation_network/exports.h"
#include "script_bindings/procedures/hadrel.h"
#include "script_bindings/procedures/jorval.h"
#include "script_bindings/procedures/ludran.h"
#include "script_bindings/procedures/norgaf.h"
#include "script_bindings/procedures/quimel.h"
#include "script_bindings/procedures/sarvin.h"
#include "script_bindings/procedures/tolmar.h"
#include "script_bindings/procedures/umbrek.h"
#include "script_bindings/procedures/weskaf.h"
#include "script_bindings/procedures/weskan.h"
#include "script_procedures.h"
#include "storage/table_schema.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/maltorn.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace maltorn = decl::maltorn;

// The module manager of these tests: every module loads unless told otherwise; loads and
// unloads, by name or by descriptor, are counted.
struct ModuleLoads {
    static inline bool loadable = true;
    static inline int loaded = 0;
    static maltorn::ModuleDescr* Descriptor() {
        static int token;
        return reinterpret_cast<maltorn::ModuleDescr*>(&token);
    }
    static int Load(const char*) { return loadable ? ++loaded, 1 : 0; }
    static int Unload(const char*) { return --loaded, 1; }
    static maltorn::ModuleDescr* Find(const char*) { return Descriptor(); }
    static int LoadDescriptor(maltorn::ModuleDescr*) { return Load(nullptr); }
    static int UnloadDescriptor(maltorn::ModuleDescr*) { return Unload(nullptr); }
};

class ScriptBindingsTest : public BraskoTest {
protected:
    void SetUp() override {
        ModuleLoads::loadable = true;
        ModuleLoads::loaded = 0;
        Start();
        // No bound module is there, Keltrin included: each binding only asks the linker.
        ASSERT_EQ(Host().loader().Unload("Keltrin"), 1);
        host::ProcedureTable& maltorn = Host().linker().HostModule("MALTORN");
        maltorn.Replace<maltorn::s_MM_LoadModule_>(&ModuleLoads::Load);
        maltorn.Replace<maltorn::s_MM_UnloadModule_>(&ModuleLoads::Unload);
        maltorn.Replace<maltorn::s_MM_GetModuleDescr_>(&ModuleLoads::Find);
        maltorn.Replace<maltorn::s_MM_LoadModuleDescr_>(&ModuleLoads::LoadDescriptor);
        maltorn.Replace<maltorn::s_MM_UnloadModuleDescr_>(&ModuleLoads::UnloadDescriptor);
    }

    // The script's call of a dictionary procedure with its argument cells.
    uintptr_t Script(const char* name, std::vector<uintptr_t> cells = {}) {
        const auto* fd = static_cast<const MeroFD*>(Host().platform().dictionaries().Find(name));
        EXPECT_NE(fd, nullptr) << name;
        if (fd == nullptr) return 0;
        cells.resize(16);
        return reinterpret_cast<obligations::ScriptCall>(fd->procedure)(cells.data());
    }
    const MeroFD* ScriptField(const char* name, std::vector<uintptr_t> cells = {}) {
        return reinterpret_cast<const MeroFD*>(Script(name, std::move(cells)));
    }
    std::string LastCall() {
        const std::vector<std::string> calls = Calls();
        return calls.empty() ? "" : calls.back();
    }
};

uintptr_t TextCell(const char* text) { return reinterpret_cast<uintptr_t>(text); }
uintptr_t FieldCell(const MeroFD& field) { return reinterpret_cast<uintptr_t>(&field); }
int64_t ValueOf(const MeroFD* field) {
    int64_t value;
    std::memcpy(&value, field->storage, sizeof value);
    return value;
}
const char* TextOf(const MeroFD* field) { return static_cast<const char*>(field->storage); }

struct TranscribedEntry {
    std::string dictionary, name, codes, result, module, procedure;
};

std::vector<TranscribedEntry> Transcription() {
    std::ifstream file(VELTA_SCRIPT_BINDINGS);
    std::vector<TranscribedEntry> entries;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TranscribedEntry& e = entries.emplace_back();
        for (std::string* field : {&e.dictionary, &e.name, &e.codes, &e.result, &e.module, &e.procedure})
            std::getline(fields, *field, '\t');
    }
    return entries;
}

std::string CodesOf(const MeroFD& fd) {
    std::string codes;
    for (const uint8_t* code = fd.arguments; *code != 0; ++code)
        codes += (codes.empty() ? "" : ",") + std::to_string(*code);
    return codes;
}

// Every entry sits in its dictionary with its codes, and its call asks the linker for the module's
// procedure it binds (none of them is there: each answers 0 and the next entry is called).
TEST_F(ScriptBindingsTest, FiveHundredEntriesAsTranscribedEachReachingItsProcedure) {
    const std::vector<TranscribedEntry> entries = Transcription();
    ASSERT_EQ(entries.size(), 500u);
    for (const TranscribedEntry& e : entries) {
        SCOPED_TRACE(e.name);
        const auto* fd =
            static_cast<const MeroFD*>(Host().platform().dictionaries().Find(e.dictionary.c_str(), e.name.c_str()));
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->kind, kFdProcedure);
        EXPECT_EQ(CodesOf(*fd), e.codes);
        EXPECT_EQ(std::to_string(fd->result), e.result);
        if (e.module == "Brasko") continue;  // Brasko's own procedures
        const size_t before = Calls().size();
        Script(e.name.c_str());
        const std::vector<std::string> calls = Calls();
        const std::string resolve = "linker.resolve " + e.module + "." + e.procedure + " -> unresolved";
        EXPECT_NE(std::find(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end(), resolve), calls.end());
    }
    EXPECT_EQ(ModuleLoads::loaded, 0);
}

struct VectorCase {
    const char* entry;
    std::vector<uintptr_t> cells;
    const char* call;  // the call log's line of the callee's call
};

// Each shape of argument vector reaches a recording stand-in of the callee as written.
TEST_F(ScriptBindingsTest, ArgumentVectorsReachTheCalleeAsWritten) {
    Host().systemInfo().nationalCurrency = 3;
    Host().systemInfo().currencyByte = 4;
    AddRecordingFake<decl::jorval::f_Pls_Get_Flg_>(Host());
    AddRecordingFake<decl::norgaf::f_GetFirstFlwAcc_>(Host());
    AddRecordingFake<decl::norgaf::f_GetNextFlwAcc_>(Host());
    AddRecordingFake<decl::sarvin::f_FclTbl_DelAnlRow_>(Host());
    AddRecordingFake<decl::sarvin::f_FclTbl_AddAnlRow_>(Host());
    AddRecordingFake<decl::sarvin::f_FclTbl_AddTableToIni_>(Host());
    AddRecordingFake<decl::tolmar::f_GetCalcData_>(Host());
    AddRecordingFake<decl::tolmar::f_AccCalc_>(Host());
    AddRecordingFake<decl::weskan::ACCPLT_MAKEINV_>(Host());
    AddRecordingFake<decl::umbrek::f_SalMatExpQt_>(Host());
    AddRecordingFake<decl::weskaf::f_GetTaxSum_>(Host());
    int64_t wide = (int64_t{1} << 32) + 5;
    MeroFD wideField = DataField("card", &wide, kTypeSum, 8, 0);
    int64_t other = -7;
    MeroFD otherField = DataField("other", &other, kTypeSum, 8, 0);
    int64_t sum = 1234500;  // 12.345 with 5 decimals: an analytics value is taken whole
    MeroFD sumField = DataField("sum", &sum, kTypeSum, 8, 5);
    const VectorCase cases[] = {
        {"ACC_GET_VID", {7}, "JORVAL.f_Pls_Get_Flg_(7, 5, 0)"},
        {"ACC_GET_TYPE", {7}, "JORVAL.f_Pls_Get_Flg_(7, 6, 0)"},
        {"ACC_GET_SUB", {7, 9}, "JORVAL.f_Pls_Get_Flg_(7, 4, 9)"},
        {"FOSN_DOG_FIRST", {}, "NORGAF.f_GetFirstFlwAcc_(2)"},
        {"FOSN_DOG_NEXT", {}, "NORGAF.f_GetNextFlwAcc_(2)"},
        {"GETTAXSUMD", {8}, "WESKAF.f_GetTaxSum_(8, 0)"},
        {"GETTAXSUMRATED", {8, 20}, "WESKAF.f_GetTaxSum_(8, 20)"},
        {"MAT_EXP_QT", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "UMBREK.f_SalMatExpQt_(1, 2, 3, 4, 5, 6, 7, 9, 8, 1)"},
        // aN*: the field's value whole, also above 32 bits; null gives 0.
        {"FTBL_A_DEL_ROW",
         {9, TextCell("X"), FieldCell(wideField), 1},
         "SARVIN.f_FclTbl_DelAnlRow_(9, \"X\", 4294967301, 1)"},
        {"FTBL_A_DEL_ROW", {9, TextCell("X"), 0, 1}, "SARVIN.f_FclTbl_DelAnlRow_(9, \"X\", 0, 1)"},
        {"BALANCE_DT_ANL", {1, FieldCell(sumField), 3}, "TOLMAR.f_GetCalcData_(1, 0, 12, 0, 0, 3, 0, 0)"},
        // Two converted arguments through "I8Fld1" and "I8Fld2".
        {"TURN_ANL",
         {1, FieldCell(wideField), 3, FieldCell(otherField), 5, 6},
         "TOLMAR.f_GetCalcData_(1, 3, 4294967301, -7, 0, 5, 6, 0)"},
        {"BALANCE_KT", {1, 2}, "TOLMAR.f_GetCalcData_(1, 0, 0, 0, 1, 2, 0, 0)"},
        // B20 and B21: the national currency's bytes of the system information.
        {"ACC_CALC", {1, 2, 3}, "TOLMAR.f_AccCalc_(1, 2, 3, 0, 0, 0, 3)"},
        {"ACC_CALC_BAS", {1, 2, 3, FieldCell(otherField), 5}, "TOLMAR.f_AccCalc_(1, 2, 3, -7, 0, 5, 4)"},
        // The entries that declare fewer values than their procedures take pass 0 for the rest.
        {"FTBL_A_ADD_ROW",
         {9, TextCell("X"), FieldCell(wideField), 77},
         "SARVIN.f_FclTbl_AddAnlRow_(9, \"X\", 4294967301, 0)"},
        {"FTBL_INI_ADDT", {6, 77, 78}, "SARVIN.f_FclTbl_AddTableToIni_(6, 0, 0)"},
        // ACCPLT_MAKEINV declares twelve arguments and passes eleven.
        {"ACCPLT_MAKEINV",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         "WESKAN.ACCPLT_MAKEINV_(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)"},
    };
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.entry);
        Script(c.entry, c.cells);
        EXPECT_EQ(LastCall(), c.call);
    }
}

// a3..., &a1 and L hand the callee addresses: what it finds there.
struct Seen {
    static inline std::vector<std::string> texts;
    static inline uint16_t date = 0;
    static int64_t Levels(int32_t file, int32_t, int32_t, const uintptr_t* codes) {
        texts = {std::to_string(file), reinterpret_cast<const char*>(codes[0]),
                 reinterpret_cast<const char*>(codes[1])};
        return 0;
    }
    static int16_t Date(uint16_t* day) {
        date = *day;
        return 1;
    }
    static int32_t FillDate(int32_t, MeroFD*, char*, MeroFD*, uint16_t* day, char*, char*, char*, MeroFD*, int32_t*) {
        *day = 4321;
        return 1;
    }
    // Counterparty 3 has a name; another leaves the text as it finds it.
    static int32_t FillName(int32_t counterparty, char* name) {
        if (counterparty == 3) std::strcpy(name, "Постачальник");
        return 1;
    }
    static int32_t FillSum(MeroFD* field) {
        const int64_t value = 3 * kMicro / 2;
        std::memcpy(field->storage, &value, sizeof value);
        return 1;
    }
    static int32_t FillRate(int32_t, MeroFD*, char*, MeroFD* rate, uint16_t*, char*, char*, char*, MeroFD*, int32_t*) {
        const int64_t value = 4012345678;  // 40.12345678
        std::memcpy(rate->storage, &value, sizeof value);
        return 1;
    }
};

TEST_F(ScriptBindingsTest, AddressesHandTheCalleeTheListTheCopyAndTheLocal) {
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_AnlCrd_GetFirst_>(&Seen::Levels);
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_AnlCrd_SetDatSpr_>(&Seen::Date);
    Host().linker().HostModule("NORGAF").Replace<decl::norgaf::f_GetFlwAccSmOpl_>(&Seen::FillDate);
    Script("ANLCRD_CDFIRST", {12, 0, TextCell("01"), TextCell("02")});
    EXPECT_EQ(Seen::texts, (std::vector<std::string>{"12", "01", "02"}));
    EXPECT_EQ(Script("ANLCRD_SETDATSPR", {Day(2, 3, 2026)}), 1u);
    EXPECT_EQ(Seen::date, Day(2, 3, 2026));
    EXPECT_EQ(Script("FOSN_GET_DAT", {5}), 4321u);
}

// R, V and T: the callee writes the binding's field, which the script receives; R, V and the
// cleared texts hold nothing of an earlier call when the callee is not reached.
TEST_F(ScriptBindingsTest, AnswersThroughTheModuleFields) {
    Host().linker().HostModule("WESKAN").Replace<decl::weskan::f_GetFlowPtnNm_>(&Seen::FillName);
    Host().linker().HostModule("WESKAF").Replace<decl::weskaf::f_GiveSmBnkSPay_>(&Seen::FillSum);
    Host().linker().HostModule("NORGAF").Replace<decl::norgaf::f_GetFlwAccSmOpl_>(&Seen::FillRate);
    const MeroFD* partner = ScriptField("GETFLOWPTNNM", {3});
    EXPECT_STREQ(partner->name, "stPTNNM");
    EXPECT_STREQ(TextOf(partner), "Постачальник");
    const MeroFD* sum = ScriptField("FS_BNKGETSUM");
    EXPECT_STREQ(sum->name, "stSUMTAXD");
    EXPECT_EQ(ValueOf(sum), 3 * kMicro / 2);
    const MeroFD* rate = ScriptField("FOSN_GET_VALCR", {4});
    EXPECT_STREQ(rate->name, "stDOCVALCUR");
    EXPECT_EQ(ValueOf(rate), 4012345678);
    // WESKAF cannot be loaded: the field is still answered, holding 0.
    ModuleLoads::loadable = false;
    EXPECT_EQ(ScriptField("FS_BNKGETSUM"), sum);
    EXPECT_EQ(ValueOf(sum), 0);
    EXPECT_STREQ(TextOf(ScriptField("GETFLOWPTNNM", {4})), "");
}

int64_t WideCard(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                 int32_t, int32_t, int32_t) {
    return (int64_t{1} << 32) + 7;
}

// A 64-bit answer comes through its field whole; when the next binding on that field cannot
// resolve its procedure, the field holds 0 and is still answered.
TEST_F(ScriptBindingsTest, WideAnswersComeThroughTheirFieldAlsoUnresolved) {
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_AnlCrd_Ident_>(&WideCard);
    const MeroFD* card = ScriptField("ANLCRD_CREATE", {5});
    ASSERT_NE(card, nullptr);
    EXPECT_STREQ(card->name, "I8Ret");
    EXPECT_EQ(ValueOf(card), (int64_t{1} << 32) + 7);
    EXPECT_EQ(ScriptField("ANLCRD_FIRST", {5, 1}), card);
    EXPECT_EQ(ValueOf(card), 0);
    const MeroFD* account = ScriptField("ACC_ANL_FIRST", {1});
    ASSERT_NE(account, nullptr);
    EXPECT_STREQ(account->name, "I8Ret");
    EXPECT_NE(account, card);
    EXPECT_STREQ(ScriptField("FTBL_A_FIRST", {1})->name, "FTBL_A_I8Ret");
    EXPECT_STREQ(ScriptField("GETDOG_IDANL", {1})->name, "pRet");
}

MeroFD* Throwing(const char*, int32_t, const char*, uint16_t) { throw std::runtime_error("price list broken"); }

// A module loaded for the call is unloaded on every path; one that cannot be loaded is not called.
TEST_F(ScriptBindingsTest, ExplicitLoadsLeaveTheLoadCountAsFound) {
    Host().linker().HostModule("QUIMEL").Replace<decl::quimel::PRC_GETCN_>(&Throwing);
    EXPECT_EQ(Script("PRC_GETCN", {TextCell("A"), 1, TextCell("B"), 2}), 0u);
    EXPECT_EQ(CountCalls("linker.swallowed QUIMEL.PRC_GETCN_: price list broken"), 1u);
    EXPECT_EQ(ModuleLoads::loaded, 0);
    AddRecordingFake<decl::quimel::PRC_GETEI_, 6>(Host());
    EXPECT_EQ(Script("PRC_GETEI", {1}), 6u);
    EXPECT_EQ(ModuleLoads::loaded, 0);
    ModuleLoads::loadable = false;
    EXPECT_EQ(Script("PRC_GETEI", {1}), 0u);
    EXPECT_EQ(CountCalls("QUIMEL.PRC_GETEI_(1)"), 1u);
    EXPECT_EQ(ModuleLoads::loaded, 0);
}

// The posting entry the ledger module hands out for id 7; it knows no other.
const decl::tolmar::PostingEntry* Entry(int32_t id) {
    static const decl::tolmar::EntryAccount debit{{}, "3111"};
    static const decl::tolmar::EntryAccount credit{{}, "6311"};
    static const decl::tolmar::PostingEntry entry = [] {
        decl::tolmar::PostingEntry e{};
        e.id = 7;
        e.date = Day(5, 3, 2026);
        std::strcpy(e.currency, "USD");
        e.currencyValue = 12345;
        e.debit = &debit;
        e.credit = &credit;
        e.debitAnalytics = (int64_t{1} << 33) + 1;
        e.creditAnalytics = 99;
        e.sum = 250 * kMicro;
        std::strcpy(e.note, "Оплата");
        e.operation = 301;
        e.operationTo = 302;
        std::strcpy(e.operationName, "Платіж");
        std::strcpy(e.document, "ПД");
        std::strcpy(e.documentNumber, "15");
        std::strcpy(e.documentNumberV, "15/А");
        std::strcpy(e.postingCode, "П1");
        e.documentDate = Day(4, 3, 2026);
        e.documentId = 808;
        e.user = 2;
        e.flags = 8;
        std::strcpy(e.userName, "Іваненко");
        return e;
    }();
    return id == 7 ? &entry : nullptr;
}

struct ReaderCase {
    const char* entry;
    const char* text;   // the answer as a text, or null
    int64_t value;      // the answer as a number, or the value of the field answered
    const char* field;  // the field answered, or null
};

TEST_F(ScriptBindingsTest, EntryReadersAnswerTheEntrysElementsOrNothing) {
    Host().linker().HostModule("TOLMAR").Replace<decl::tolmar::f_Ent_GetData_>(&Entry);
    const ReaderCase cases[] = {
        {"ENT_DATE", nullptr, Day(5, 3, 2026), nullptr},
        {"ENT_VAL", "USD", 0, nullptr},
        {"ENT_VALCUR", nullptr, 12345, "gCur"},
        {"ENT_DT", "3111", 0, nullptr},
        {"ENT_KT", "6311", 0, nullptr},
        {"ENT_DT_ANL", nullptr, (int64_t{1} << 33) + 1, "I8Ret"},
        {"ENT_KT_ANL", nullptr, 99, "I8Ret"},
        {"ENT_SM", nullptr, 250 * kMicro, "gSm"},
        {"ENT_NOTE", "Оплата", 0, nullptr},
        {"ENT_OPR_ID", nullptr, 301, nullptr},
        {"ENT_OPR_TO", nullptr, 302, nullptr},
        {"ENT_OPR_NM", "Платіж", 0, nullptr},
        {"ENT_OPR_DOC", "ПД", 0, nullptr},
        {"ENT_OPR_DOCNMR", "15", 0, nullptr},
        {"ENT_OPR_DOCNMV", "15/А", 0, nullptr},
        {"ENT_POST_CD", "П1", 0, nullptr},
        {"ENT_OPR_DOCDAT", nullptr, Day(4, 3, 2026), nullptr},
        {"ENT_OPR_DOCID", nullptr, 808, nullptr},
        {"ENT_USER", "Іваненко", 0, nullptr},
        {"ENT_PRZ_HND", nullptr, 1, nullptr},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.entry);
        for (int32_t id : {7, 8}) {
            const uintptr_t answer = Script(c.entry, {static_cast<uintptr_t>(id)});
            const bool known = id == 7;
            if (c.text != nullptr) {
                EXPECT_STREQ(reinterpret_cast<const char*>(answer), known ? c.text : "");
            } else if (c.field != nullptr) {
                const auto* field = reinterpret_cast<const MeroFD*>(answer);
                EXPECT_STREQ(field->name, c.field);
                EXPECT_EQ(ValueOf(field), known ? c.value : 0);
            } else {
                EXPECT_EQ(answer, known ? static_cast<uintptr_t>(c.value) : 0u);
            }
        }
    }
}

// Molvex's estimate sum, written to the call log with the values its arguments point to.
int64_t g_estimateSum = 1250500000;
MeroFD g_estimateSumField = DataField("fSum", &g_estimateSum, kTypeSum, 8, 6);
MeroFD* EstimateSum(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                    uint8_t* variant, uint8_t*, uint8_t*, const char* revenue) {
    host::RecordCall(
        "Molvex", "KshSumYearOnParams_",
        host::CallArgs(values::FormatDate(*date).c_str(), kpkv, kekv, *receiver, *fund, *variant, revenue));
    return &g_estimateSumField;
}

// Tervane's procedures receive the script's arguments unchanged: the budget code and the year pick
// the KPKV codes offered, the with-edits flag adds the pending organisation's, the organisation
// narrows them; the sum reaches Molvex as the script gave it.
TEST_F(ScriptBindingsTest, EstimateBindingsPassTheirArgumentsUnchanged) {
    ASSERT_EQ(Host().loader().Load("Tervane"), 1);
    for (const TableDescr* table : {&network::g_kshOrgTable, &network::g_kshOrgEdtTable, &network::g_kshOrgKpkTable,
                                    &network::g_kshOrgKpkEdtTable, &network::g_kshTmpSTable})
        storage::EnsureTable(Database(), "main", storage::SchemaOf(*table));
    AddRecordingFake<decl::molvex::fillKshTmpS_>(Host());
    Host().linker().HostModule("Molvex").Add<decl::molvex::KshSumYearOnParams_, &EstimateSum>();
    // Organisation 17 open until 2026 with KPKV 41 of budget 1 and 42 of budget 2; 21 a pending edit
    // with KPKV 44 of budget 1; both in station 1's list.
    Database().Execute(
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KRK, KshOrg_ShNm, KshOrg_Nm, KshOrg_DtBeg, KshOrg_DtEnd) VALUES"
        " (17, 63, 'Школа', 'Школа №1', '1876-12-31', '2026-12-31');"
        "INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls) VALUES (1, 1, 20, 17),"
        " (2, 1, 20, 21);"
        "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_Nm, SysKbk_BCd) VALUES (41, '0611010', 'Школы', 1),"
        " (42, '0611020', 'Другого бюджета', 2), (44, '0611040', 'Правки', 1);"
        "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES (1, 17, 41), (2, 17, 42);"
        "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_ShNm) VALUES (21, 'Правка');"
        "INSERT INTO KshOrgKPKEdt (OrgKPKE_Rcd, OrgKPKE_IDOrg, OrgKPKE_IDKVV) VALUES (1, 21, 44);");
    const struct {
        const char* binding;
        std::vector<uintptr_t> cells;
        const char* choice;
        uintptr_t answer;
    } cases[] = {
        {"FKSH_SEL_KPKV", {1, 2026, 0}, "0611010", 41},         {"FKSH_SEL_KPKV", {2, 2026, 0}, "0611010", 0},
        {"FKSH_SEL_KPKV", {1, 2027, 0}, "0611010", 0},          {"FKSH_SEL_KPKV", {1, 2026, 1}, "0611040", 44},
        {"FKSH_SEL_KPKV_EDT", {1, 2026, 1, 21}, "0611040", 44}, {"FKSH_SEL_KPKV_EDT", {1, 2026, 1, 17}, "0611040", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.binding) + " " + std::to_string(c.cells[0]) + " " + std::to_string(c.cells[1]) +
                     " " + std::to_string(c.cells[2]));
        host::QueueListChoice(c.choice);
        EXPECT_EQ(Script(c.binding, c.cells), c.answer);
    }
    Host().windows().script().Select("list", 1).Press(0x9000001);
    EXPECT_EQ(Script("FKSH_SEL_ORG"), 17u);
    EXPECT_EQ(ScriptField("FKSH_SUM_SMANDCH",
                          {Day(1, 3, 2026), TextCell("0611010"), TextCell("2210"), 12345, 1, 0, TextCell("25010100")}),
              &g_estimateSumField);
    EXPECT_EQ(LastCall(),
              "Molvex.KshSumYearOnParams_(\"01.03.2026\", \"0611010\", \"2210\", 12345, 1, 0, \"25010100\")");
}

// EXECSCRIPT runs the author's statement and answers 1 also when it fails, showing nothing;
// FTBL_CREATE hands the table editor its request with the texts cut.
TEST_F(ScriptBindingsTest, OwnProceduresRunTheStatementAndBuildTheRequest) {
    EXPECT_EQ(Script("EXECSCRIPT", {TextCell("UPDATE Nowhere SET x = 1")}), 1u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Script("EXECSCRIPT", {TextCell("DELETE FROM RubFin")}), 1u);
    static decl::ludran::TableRequest seen;
    Host().linker().HostModule("LUDRAN").Replace<decl::ludran::f_EditTableProperty_>(
        +[](int32_t, decl::ludran::TableRequest* request) {
            seen = *request;
            return 55;
        });
    AddRecordingFake<decl::sarvin::f_FclTbl_FindTemplate_, 31>(Host());
    int64_t templateValue = 4;
    MeroFD templateField = DataField("tpl", &templateValue, kTypeSum, 8, 0);
    EXPECT_EQ(Script("FTBL_CREATE", {FieldCell(templateField), Day(1, 1, 2026), TextCell("КОД-1234567"),
                                     TextCell("Назва таблиці довша за двадцять"), 1, 9}),
              55u);
    EXPECT_EQ(seen.kind, 3);
    EXPECT_EQ(seen.templateId, 31);
    EXPECT_EQ(seen.date, Day(1, 1, 2026));
    EXPECT_STREQ(seen.code, "КОД-12345");
    EXPECT_STREQ(seen.name, "Назва таблиці довша з");
    EXPECT_EQ(seen.flag, 1);
    EXPECT_EQ(seen.setting, 9);
    EXPECT_EQ(CountCalls("SARVIN.f_FclTbl_FindTemplate_(tpl)"), 1u);
}

// The analytics dictionary's entry: the dictionary's number and the code reach HADREL, which
// writes the validity date asked for.
struct Validity {
    static inline std::string seen;
    static int32_t Read(int32_t dictionary, int32_t*, MeroFD* code, int32_t, int32_t, int32_t flag, int32_t,
                        uint16_t* begin, uint16_t* end) {
        seen = std::to_string(dictionary) + " " + static_cast<const char*>(code->storage) + " " + std::to_string(flag);
        if (begin != nullptr) *begin = Day(1, 1, 2026);
        if (end != nullptr) *end = Day(31, 12, 2026);
        return 1;
    }
};

TEST_F(ScriptBindingsTest, AnalyticsDatesAskTheDictionaryEntrysValidity) {
    Host().linker().HostModule("GRIBAL").Replace<decl::gribal::s_SprF2_GetCdN_>(
        +[](const char* name) { return std::string(name) == "SPR_X" ? 5 : 0; });
    EXPECT_EQ(Script("SPR_ANL_GETDATEBEG", {TextCell("SPR_X"), TextCell("01")}), 0u);  // unresolved
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNmEx_>(&Validity::Read);
    EXPECT_EQ(Script("SPR_ANL_GETDATEBEG", {TextCell("SPR_X"), TextCell("01")}), Day(1, 1, 2026));
    EXPECT_EQ(Validity::seen, "1005 01 1");
    EXPECT_EQ(Script("SPR_ANL_GETDATEEND", {TextCell("SPR_Y"), 0}), Day(31, 12, 2026));
    EXPECT_EQ(Validity::seen, "0  1");
}

}  // namespace
}  // namespace velta::test
