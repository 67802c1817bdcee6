// The combo procedures in a form of their own, with the list dialog's choice scripted: what each
// message writes into the caller's record and fields, the rows each list offers, and the report
// selections.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "estimates/exports.h"
#include "maltorn/list_dialog.h"
#include "network_tables.h"
#include "organisation_network/exports.h"
#include "storage/table_schema.h"
#include "tervane_fixture.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace tv = decl::tervane;
namespace kv = decl::kavune;

// The two control codes under which Send binds the caller's fields; the combo procedure is given
// the codes, not the fields, and reaches the fields through that binding.
constexpr uint32_t kCode = 0x6000001;
constexpr uint32_t kName = 0x6000002;

class ComboForm final : public MeroBFrame {
public:
    ComboForm() : MeroBFrame("TST\\wBasis", nullptr) {}
};

// Handler is a plain function without a context argument, so Send passes it the work to do through
// g_onOpen and reads back what the form received from g_events.
std::function<void()> g_onOpen;
std::vector<int> g_events;

int Handler(int event, intptr_t) {
    host::WindowSystem& windows = host::Host::Current()->windows();
    if (event == kEventOpened) {
        // The combo procedure is run from inside the open form, because its controls can be bound
        // and messages sent to it while it is running.
        g_onOpen();
    } else if (event == kEventEsc) {
        // Ending the form here is what lets RunForm return to Send after the scripted Esc.
        windows.EndForm(kEventEsc);
    } else if (event != kEventMenuStates && event != kEventClosing) {
        // Menu-state and closing events are left out as ordinary traffic of the form, so g_events
        // holds what the combo procedure caused, such as kComboSelect after a code that was not
        // found.
        g_events.push_back(event);
    }
    return 0;
}

// The caller's code and name fields, named as the forms name them.
struct Caller {
    // The fields are built on the addresses of these two buffers, so a Caller must stay where it
    // was created: the fields of a copy would still refer to the buffers of the original.
    char code[TextBytes(10)] = "";
    char name[TextBytes(512)] = "";
    MeroFD codeField;
    MeroFD nameField;
    Caller(const char* codeName, const char* nameName)
        : codeField(DataField(codeName, code, kTypeText, 10)), nameField(DataField(nameName, name, kTypeText, 512)) {}
};

int16_t g_netCodeYear;
int32_t NetCode(int32_t, int16_t year, uint8_t) {
    // The year is kept so that a test can see which one the dictionary asked with; the answer is
    // the same 63 for any arguments.
    g_netCodeYear = year;
    return 63;
}

// What f_cmbAddUsrCombo_ was handed.
struct Attached {
    uint32_t control;
    uint32_t column;
    kv::ComboProc proc;
    tv::OrgComboBlock block;
    int size;
};
Attached g_attached;
int Attach(uint32_t control, uint32_t column, kv::ComboProc proc, const void* block, int size) {
    // The block is copied by value, since the one handed over may be gone once f_cmbAddItemKshOrg
    // has returned; only the record pointer inside it still refers to the caller's variable.
    g_attached = {control, column, proc, *static_cast<const tv::OrgComboBlock*>(block), size};
    return 1;
}

// The workstation's list is Molvex's to fill; here it is already there and each fill only noted.
std::vector<int> g_fills;
// Notes 0 for a fill and 1 for a clearing, so a test can check that each selection clears the list
// it filled.
void NoteFill(uint8_t onlyClear) { g_fills.push_back(onlyClear); }

class ComboTest : public TervaneTest {
protected:
    void SetUp() override {
        Start("Tervane");
        // These tables have to exist before the INSERTs below, so they are created from their
        // descriptors.
        for (const TableDescr* table : {&network::g_kshOrgTable, &network::g_kshOrgEdtTable, &network::g_kshOrgKpkTable,
                                        &network::g_kshOrgKpkEdtTable, &network::g_kshTmpSTable,
                                        &network::g_kshKdbTable, &network::g_kshOrgKdbTable})
            storage::EnsureTable(Database(), "main", storage::SchemaOf(*table));
        Host().linker().HostModule("Molvex").Add<decl::molvex::KshGetNetCdByCdSteAndYear_, &NetCode>();
        // Organisations 17 and 18 in station 1's list, 19 closed in 2025, 20 only station 2's; 21 a
        // pending edit in station 1's list. KPKV 41 of 17, 42 of 19, 43 of 20, 44 of the edit 21, 45
        // of 17 but closed in 2025.
        Database().Execute(
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KRK, KshOrg_ShNm, KshOrg_Nm, KshOrg_DtBeg, KshOrg_DtEnd) VALUES"
            " (17, 63, 'Школа', 'Школа №1', '1876-12-31', '1876-12-31'),"
            " (18, 64, 'Сад', 'Детский сад', '1876-12-31', '1876-12-31'),"
            " (19, 65, 'Закрыта', 'Закрытая', '1876-12-31', '2025-06-30'),"
            " (20, 66, 'Чужая', 'Чужая', '1876-12-31', '1876-12-31');"
            "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_ShNm) VALUES (21, 'Правка');"
            "INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls) VALUES"
            " (1, 1, 20, 17), (2, 1, 20, 18), (3, 1, 20, 19), (4, 2, 20, 20), (5, 1, 20, 21), (6, 1, 10, 20);"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_Nm, SysKbk_DatEnd) VALUES"
            " (41, '0611010', 'Школы', '1876-12-31'), (42, '0611020', 'Закрытой', '1876-12-31'),"
            " (43, '0611030', 'Чужой', '1876-12-31'), (44, '0611040', 'Правки', '1876-12-31'),"
            " (45, '0611050', 'Старая', '2025-12-31');"
            "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES"
            " (1, 17, 41), (2, 19, 42), (3, 20, 43), (4, 17, 45);"
            "INSERT INTO KshOrgKPKEdt (OrgKPKE_Rcd, OrgKPKE_IDOrg, OrgKPKE_IDKVV) VALUES (1, 21, 44);"
            "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_CdF, PayEK_Nm, PayEK_TypPar, PayEK_RcdPar) VALUES"
            " (2210, '2210', '2210', 'Предметы', 2, 0), (2240, '2240', '2240.0', 'Услуги', 4, 0),"
            " (2241, '2241', '2241.1', 'Дочерняя', 0, 2240), (2800, '2800', '2800', 'Прочие', 36, 0),"
            " (3110, '3110', '3110', 'Оборудование', 20, 0);"
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_TypPar) VALUES (501, '25010100', 1), (502, '25020100', "
            "0);"
            "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (501, '25010100', 'Плата'),"
            " (502, '25020100', 'Прочие');"
            "INSERT INTO KshOrgKDB (OrgKDB_Rcd, OrgKDB_IDOrg, OrgKDB_IDKDB) VALUES (1, 17, 501), (2, 17, 502);");
    }

    // Runs the combo procedure with the message in the form; answers its answer.
    template <class Decl>
    int Send(int message, Caller& caller, void* block) {
        // The answers expected are 0 and 1, so -1 left in place would reveal that the form never
        // opened and the procedure was not run.
        int answer = -1;
        g_events.clear();
        // The lambda holds references to this call's arguments and locals, so it may run only
        // while Send is active; the next Send replaces it.
        g_onOpen = [&] {
            host::WindowSystem& windows = Host().windows();
            windows.BindControl(nullptr, kCode, &caller.codeField);
            windows.BindControl(nullptr, kName, &caller.nameField);
            answer = Call<Decl>(message, kCode, kName, block);
        };
        // The key has to be scripted before RunForm, which does not return until the form has
        // ended.
        Host().windows().script().Press(kEventEsc);
        ComboForm frame;
        const CFormCallback callback(&Handler);
        Host().windows().RunForm(&frame, &callback, nullptr);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        return answer;
    }
    // The rows the last list dialog offered.
    std::string Offered() {
        // Notes pile up over the whole test, so the last matching one belongs to the latest
        // dialog. Without any dialog the result is an empty string.
        std::string last;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("MALTORN s_Diction_ ")) last = note;
        return last;
    }
};

TEST_F(ComboTest, EachMessageWritesTheRecordAndTheFields) {
    struct Case {
        const char* what;
        int procedure;  // 0 KPKV, 1 KEKV, 2 KDB, 3 organisation, 4 import KPKV
        int message;
        const char* typed;
        std::optional<std::string> choice;
        int32_t recordBefore;
        int answer;
        int32_t record;
        std::string code;
        std::string name;
        std::vector<int> events;  // what the form received
    };
    // A typed code is looked up beyond the offered list: 0611020 is found although its
    // organisation is closed. KEKV is found by payek_cd but shown by PayEK_CdF, as 2241.1 for
    // record 2241. A code not found keeps the record and the text and sends kComboSelect to the
    // form; KDB 25020100 counts as not found when typed, yet record 502 is still shown.
    const Case cases[] = {
        {"KPKV clear", 0, kv::kComboClear, "0611010", {}, 41, 1, 0, "Все", "", {}},
        {"KEKV clear", 1, kv::kComboClear, "2210", {}, 2210, 1, 0, "Все", "", {}},
        {"KDB clear", 2, kv::kComboClear, "25010100", {}, 501, 1, 0, "Все", "", {}},
        {"organisation clear", 3, kv::kComboClear, "x", {}, 17, 1, 0, "", "Все", {}},
        {"KPKV chosen", 0, kv::kComboSelect, "", "0611010", 0, 1, 41, "0611010", "Школы", {}},
        {"KPKV all row", 0, kv::kComboSelect, "", "Все", 41, 1, 0, "Все", "", {}},
        {"KPKV cancelled", 0, kv::kComboSelect, "", std::nullopt, 41, 0, 41, "", "", {}},
        {"import KPKV chosen", 4, kv::kComboSelect, "", "0611030", 0, 1, 43, "0611030", "Чужой", {}},
        {"KDB chosen", 2, kv::kComboSelect, "", "25010100", 0, 1, 501, "25010100", "Плата", {}},
        {"KPKV found", 0, kv::kComboEdited, "0611020", {}, 0, 0, 42, "0611020", "Закрытой", {}},
        {"KPKV not found", 0, kv::kComboEdited, "0699999", std::nullopt, 7, 1, 7, "0699999", "", {kv::kComboSelect}},
        {"KEKV by ledger code", 1, kv::kComboEdited, "2240", {}, 0, 0, 2240, "2240", "Услуги", {}},
        {"KDB not found", 2, kv::kComboEdited, "25020100", std::nullopt, 0, 1, 0, "25020100", "", {kv::kComboSelect}},
        {"KPKV shown", 0, kv::kComboShow, "", {}, 42, 0, 42, "0611020", "Закрытой", {}},
        {"KPKV shown without record", 0, kv::kComboShow, "", {}, 0, 0, 0, "Все", "", {}},
        {"KEKV shown", 1, kv::kComboShow, "", {}, 2241, 0, 2241, "2241.1", "Дочерняя", {}},
        {"KDB shown", 2, kv::kComboShow, "", {}, 502, 0, 502, "25020100", "Прочие", {}},
        {"KDB shown without record", 2, kv::kComboShow, "", {}, 0, 0, 0, "Все", "", {}},
        {"organisation shown", 3, kv::kComboShow, "", {}, 18, 0, 18, "", "Сад", {}},
        {"organisation shown without record", 3, kv::kComboShow, "", {}, 99, 0, 99, "", "Все", {}},
        {"other message", 0, 5, "0611010", {}, 41, 0, 41, "0611010", "", {}},
    };
    // Indexed by Case::procedure, so the order must follow the numbers noted there; the import
    // procedure works on the same KPKV fields as procedure 0.
    const char* names[][2] = {{"sKshDet_KPKVCd", "sKshDet_KPKVNm"},
                              {"sKshDet_KEKVCd", "sKshDet_KEKVNm"},
                              {"sKshDet_KDBCd", "sKshDet_KDBNm"},
                              {"sKshDet_OrgCd", "sKshDet_OrgNm"},
                              {"sKshDet_KPKVCd", "sKshDet_KPKVNm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Caller caller(names[c.procedure][0], names[c.procedure][1]);
        std::snprintf(caller.code, sizeof caller.code, "%s", c.typed);
        // An empty choice is a cancelled dialog, but only for kComboSelect. For the other messages
        // no list is expected, and {} and nullopt in the table both mean that nothing is queued.
        if (c.choice || c.message == kv::kComboSelect) host::QueueListChoice(c.choice);
        int32_t record = c.recordBefore;
        // The blocks point to one record variable, through which the procedure writes its result,
        // so the check below reads the same variable whichever procedure ran.
        tv::KpkComboBlock kpk{&record, 0, 2026};
        tv::KekvComboBlock kekv{&record, 2};
        tv::KdbComboBlock kdb{&record, 2026};
        tv::OrgComboBlock org{&record, 0};
        int answer = -1;
        switch (c.procedure) {
            case 0:
                answer = Send<tv::b_KshKPKCmbProc_>(c.message, caller, &kpk);
                break;
            case 1:
                answer = Send<tv::b_KshKEKVCmbProc_>(c.message, caller, &kekv);
                break;
            case 2:
                answer = Send<tv::b_KshKDBCmbProc_>(c.message, caller, &kdb);
                break;
            case 3:
                answer = Send<tv::b_KshOrgCmbProc_>(c.message, caller, &org);
                break;
            default:
                answer = Send<tv::b_KshImpKPKCmbProc_>(c.message, caller, &kpk);
                break;
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(std::string(caller.code), c.code);
        EXPECT_EQ(std::string(caller.name), c.name);
        EXPECT_EQ(g_events, c.events);
    }
    // Without a block every procedure answers 0.
    Caller caller("a", "b");
    EXPECT_EQ(Send<tv::b_KshKPKCmbProc_>(kv::kComboClear, caller, nullptr), 0);
    EXPECT_EQ(Send<tv::b_KshKEKVCmbProc_>(kv::kComboClear, caller, nullptr), 0);
    EXPECT_EQ(Send<tv::b_KshKDBCmbProc_>(kv::kComboClear, caller, nullptr), 0);
    EXPECT_EQ(Send<tv::b_KshOrgCmbProc_>(kv::kComboClear, caller, nullptr), 0);
    EXPECT_EQ(Send<tv::b_KshImpKPKCmbProc_>(kv::kComboClear, caller, nullptr), 0);
}

TEST_F(ComboTest, KekvListFollowsTheFlagsAndKpkvListTheStationsOrganisations) {
    // PayEK_TypPar is 2 for 2210, 4 for 2240, 36 for 2800 and 20 for 3110. Flag 2 alone lists 2240
    // but not 2800 or 3110, though 36 and 20 contain 4 as well; adding 4 brings in both, adding 16
    // just 3110. 2241 has 0 itself and comes in with its parent 2240.
    const struct {
        uint8_t flags;
        std::string offered;
    } cases[] = {
        {1, "Все= 2210=Предметы"},
        {2, "Все= 2240.0=Услуги 2241.1=Дочерняя"},
        {2 + 4, "Все= 2240.0=Услуги 2241.1=Дочерняя 2800=Прочие 3110=Оборудование"},
        {2 + 16, "Все= 2240.0=Услуги 2241.1=Дочерняя 3110=Оборудование"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        Caller caller("sKshDet_KEKVCd", "sKshDet_KEKVNm");
        int32_t record = 0;
        tv::KekvComboBlock block{&record, c.flags};
        // The dialog is cancelled, so the answer is 0, but the rows it offered have been noted by
        // then and can be compared.
        host::QueueListChoice(std::nullopt);
        EXPECT_EQ(Send<tv::b_KshKEKVCmbProc_>(kv::kComboSelect, caller, &block), 0);
        EXPECT_EQ(Offered(), "MALTORN s_Diction_ \"Справочник\": " + c.offered);
    }
    Caller caller("sKshDet_KPKVCd", "sKshDet_KPKVNm");
    int32_t record = 0;
    // For 2026 one KPKV is left: 42 falls out with its closed organisation, 43 belongs to station
    // 2's, 44 hangs on a pending edit and 45 is closed itself.
    tv::KpkComboBlock block{&record, 0, 2026};
    host::QueueListChoice(std::nullopt);
    Send<tv::b_KshKPKCmbProc_>(kv::kComboSelect, caller, &block);
    EXPECT_EQ(Offered(), "MALTORN s_Diction_ \"Справочник\": Все= 0611010=Школы");
}

TEST_F(ComboTest, ReportSelectionsOfferNoAllRowAndAnswerZeroWhenClosed) {
    // The vector is global and outlives a test, so it is emptied before the fills are counted.
    g_fills.clear();
    Host().linker().HostModule("Molvex").Add<decl::molvex::fillKshTmpS_, &NoteFill>();
    host::QueueListChoice("0611040");
    // The last argument decides whether pending edits take part: with 1 the list includes 0611040
    // and the answer is its record 44, with 0 it is missing.
    EXPECT_EQ(Call<tv::f_KshSelKPKforReport_>(uint8_t{0}, int16_t{2026}, int32_t{1}), 44);
    EXPECT_EQ(Offered(), "MALTORN s_Diction_ \"Справочник\": 0611010=Школы 0611040=Правки");
    host::QueueListChoice(std::nullopt);
    EXPECT_EQ(Call<tv::f_KshSelKPKforReport_>(uint8_t{0}, int16_t{2026}, int32_t{0}), 0);
    EXPECT_EQ(Offered(), "MALTORN s_Diction_ \"Справочник\": 0611010=Школы");
    host::QueueListChoice(std::nullopt);
    // This variant offers the KPKV of the edit alone, without 0611010 of the current
    // organisations.
    EXPECT_EQ(Call<tv::f_KshSelKPKforReportEdt_>(uint8_t{0}, int16_t{2026}, int32_t{1}, uint8_t{21}), 0);
    EXPECT_EQ(Offered(), "MALTORN s_Diction_ \"Справочник\": 0611040=Правки");
    // Three selections give three pairs of fill and clear. The second and third were cancelled, so
    // the list is cleared on that path too.
    EXPECT_EQ(g_fills, (std::vector<int>{0, 1, 0, 1, 0, 1}));

    // The organisation dictionary: its caption, the second row chosen by the grid.
    Host().windows().script().Select("list", 2).Press(0x9000001);
    EXPECT_EQ(Call<tv::f_KshSelOrgForReport_>(), 18);
    EXPECT_EQ(CallsOf("window.SetCaption"), std::vector<std::string>{"window.SetCaption(\"Организации\")"});
    Host().windows().script().Press(kEventEsc);
    EXPECT_EQ(Call<tv::f_KshSelOrgForReport_>(), 0);
}

// An organisation without a fund-manager code is listed with the others; its empty code, read as
// text, cannot empty the list.
TEST_F(ComboTest, AnOrganisationWithoutACodeLeavesTheDictionaryWhole) {
    Database().Execute("UPDATE KshOrg SET KshOrg_KRK = '' WHERE KshOrg_Rcd = 18");
    // With its code emptied, 18 moves from row 2 to row 1. Row 3 is 20, which shows that the
    // closed organisation 19 takes no row and that the dictionary is not limited to station 1's
    // list.
    Host().windows().script().Select("list", 3).Press(0x9000001);
    EXPECT_EQ(Call<tv::f_KshSelOrgForReport_>(), 20);
    Host().windows().script().Select("list", 1).Press(0x9000001);
    EXPECT_EQ(Call<tv::f_KshSelOrgForReport_>(), 18);
}

// The organisation combo of a grid column calls back Tervane's own procedure with the caller's
// record, and its year becomes the year the dictionary reads the own net code for.
TEST_F(ComboTest, TheOrganisationComboOfAColumnCarriesTheRecordAndTheYear) {
    // Replacing KAVUNE's export captures what Tervane hands over without needing a grid with
    // columns.
    Host().linker().HostModule("KAVUNE").Replace<kv::f_cmbAddUsrCombo_>(&Attach);
    int32_t record = 17;
    Call<tv::f_cmbAddItemKshOrg>(uint32_t{0x9000002}, uint32_t{3}, &record, int16_t{2027});
    EXPECT_EQ(g_attached.control, 0x9000002u);
    EXPECT_EQ(g_attached.column, 3u);
    // The procedure must be the one Tervane exports under this name, so it is compared with the
    // address the linker finds for it.
    EXPECT_EQ(reinterpret_cast<void*>(g_attached.proc), Host().linker().Find("Tervane", "b_KshOrgCmbProc_"));
    // The pointer itself is compared, not the value 17: a choice in the grid has to land in the
    // caller's own variable.
    EXPECT_EQ(g_attached.block.record, &record);
    EXPECT_EQ(g_attached.size, static_cast<int>(sizeof(tv::OrgComboBlock)));
    Host().windows().script().Press(kEventEsc);
    // This call takes no year, yet the net code is then asked for 2027, so adding the combo left
    // its year behind for later calls of the dictionary.
    EXPECT_EQ(Call<tv::f_KshSelOrgForReport_>(), 0);
    EXPECT_EQ(g_netCodeYear, 2027);
}

class UkrainianComboTest : public ComboTest {
protected:
    // The language is set in the host's configuration here, so the inherited set-up and tests'
    // helpers can be used unchanged.
    void Configure(host::HostConfig& config) override { config.language = 2; }
};

TEST_F(UkrainianComboTest, TheOrganisationDictionaryIsCaptionedInTheUsersLanguage) {
    // Esc is queued beforehand to close the dictionary; the caption has been set by then, so it
    // can be checked although nothing was chosen.
    Host().windows().script().Press(kEventEsc);
    EXPECT_EQ(Call<tv::f_KshSelOrgForReport_>(), 0);
    EXPECT_EQ(CallsOf("window.SetCaption"), std::vector<std::string>{"window.SetCaption(\"Установи\")"});
}

}  // namespace
}  // namespace velta::test
