/*
 * Runs the accounts page and the account form over one shared record buffer. Reading the accounts
 * binds the query's results to that buffer's fields, so the grid's current row is what the form
 * edits and what a delete takes. The page handler reads the list when the page is first shown,
 * gives the grid its turn at an event, then maps menu commands to picking, editing or deleting,
 * after which the list is read anew. The form's handler binds controls and lookups on opening and
 * ends the form on OK only when the account passes its checks.
 */
#include "account_forms.h"

#include <cstring>
#include <optional>
#include <string>

#include "accounts.h"
#include "form_endings.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/dezorav_banks.h"
#include "velta/abi/procs/fencor_programme_codes.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/maltorn_list_dialog.h"
#include "velta/abi/procs/tuvelo.h"
#include "velta/boxes.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

constexpr uint32_t kPageControl = 0x1000001;
constexpr uint32_t kAccountsGrid = 0x9000005;
constexpr uint32_t kControl = 0x6000000;
// The first and last of the controls that are disabled together when the form opens without an
// account to show.
constexpr uint32_t kFirstControl = kControl + 1;
constexpr uint32_t kLastControl = kControl + 26;
constexpr uint32_t kNumberControl = kControl + 1;
constexpr uint32_t kTypeControl = kControl + 2;
constexpr uint32_t kBankControl = kControl + 5;
constexpr uint32_t kBankNameControl = kControl + 6;
constexpr uint32_t kKpkrControl = kControl + 14;
constexpr uint32_t kKpkrNameControl = kControl + 15;
constexpr uint32_t kFundControl = kControl + 16;
constexpr uint32_t kFundNameControl = kControl + 17;
constexpr uint32_t kSourceControl = kControl + 20;
constexpr uint32_t kSourceNameControl = kControl + 21;
constexpr uint32_t kOkButton = kEventOk;
constexpr uint32_t kEmptyNumberPrompt = 530;
constexpr int kPromptKind = 3;
constexpr int kPageShown = 7777;
constexpr int kChosen = 10004;

// One number serves two handlers: in the form it asks for the list of a control, on the page it is
// the menu command for picking from the register.
constexpr int kOpenList = 317;

enum Command : int { kPickFromRegister = kOpenList, kEdit = 318, kDeleteRow = 322, kAdd = 338 };

rt::FormFrame<> g_form("FIN\\wKshSchEdit");

kavune::DsrxList g_grid;
// Supplies the data set that g_grid shows, so the grid has to be ended before this query is reset
// or replaced.
std::optional<ob::NamedQuery> g_rows;
// Set only at the end of a complete read, so a read that failed is tried again when the page is
// next shown.
bool g_gridRead;
// Handed over through a module variable because the form's callback receives only the event and
// its argument.
bool g_isNew;
// The bank's code and name, which the account keeps only as the bank's record.
char g_bankCode[TextBytes(decl::dezorav::kBankCodeChars)];
char g_bankName[TextBytes(decl::dezorav::kBankNameChars)];
MeroFD g_bankCodeField = DataField("fBankCd", g_bankCode, kTypeText, decl::dezorav::kBankCodeChars);
MeroFD g_bankNameField = DataField("fBankNm", g_bankName, kTypeText, decl::dezorav::kBankNameChars);

int32_t Organisation() { return g_kshOrgEdt.org.rcd; }

bool PageIsShown() {
    static rt::Proxy<kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    return s_Bm_GetActiveID_(kPageControl, nullptr) == kAccountsPage;
}

bool HasRow() { return g_grid.dataSet != nullptr && rt::XHasRecord(g_grid.dataSet) != 0; }

// The organisation's accounts anew, read straight into the account buffer.
void ReadAccounts() {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    CloseAccountsPage();
    int32_t organisation = Organisation();
    MeroFD param = DataField("prmOrgRcd", &organisation, kTypeInt32);
    g_rows.emplace(sql::kAccountList, std::initializer_list<MeroFD*>{&param}, std::initializer_list<MeroFD*>{});
    // Each field of the account table becomes a result of the query; a null pointer ends the
    // table's field list.
    for (MeroFD* const* field = g_kshOrgSchTable.fields; *field != nullptr; ++field) g_rows->Results().Add(*field);
    if (!g_rows->Run()) return;
    g_grid = {};
    g_grid.grid = kAccountsGrid;
    g_grid.dataSet = g_rows->DataSet();
    if (s_DSRX_InitEx_(&g_grid, rt::g_meroModule) == 0) return;
    s_DSRX_SetUniqueKeys_(&g_grid, "OrgSch_Npp");
    s_DSRX_Refresh_(&g_grid, 0);
    g_gridRead = true;
}

// The flag passed is the disabled one, so the value is turned round: an enabled item gets 0, a
// disabled one 1.
void SetMenu(int item, bool enabled) {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    s_Mnu_ItemFlag_(0, item, kavune::kMenuDisabled, enabled ? 0 : 1);
}

// The own organisation takes its accounts from the host's register; any other adds its own.
void MenuStates() {
    const AccountCommands commands = AccountCommandsFor(g_kshOrgEdt.org.edrpou);
    SetMenu(kAdd, commands.add);
    SetMenu(kEdit, HasRow());
    SetMenu(kDeleteRow, HasRow());
    SetMenu(kPickFromRegister, commands.pickFromRegister);
}

void PickFromRegister() {
    static rt::Proxy<decl::dezorav::f_Crt_Sch_Select_> f_Crt_Sch_Select_;
    f_Crt_Sch_Select_(nullptr);
    // The selection's result is not looked at, so the list is read again whether or not something
    // was picked.
    ReadAccounts();
}

// A new account starts from a zeroed buffer and so has record number 0. An existing one is edited
// in the very buffer the grid's query fills, and without a current row no form opens.
void EditAccount(bool isNew) {
    if (isNew) {
        g_orgSch = {};
    } else if (!HasRow()) {
        return;
    }
    if (RunAccountForm(isNew)) SaveAccount(isNew, Organisation());
    // Needed after a cancel too: the form works directly on the shared buffer, and reading again
    // replaces abandoned edits with stored values.
    ReadAccounts();
}

void DeleteCurrent() {
    // The row is tested first, so an empty grid raises no question; any answer other than yes
    // leaves the account as it is.
    if (!HasRow() || rt::XQueryBoxStr("Удаление", "%s", 0, 0, "Удалить текущую запись?") != decl::maltorn::kAnswerYes)
        return;
    DeleteAccount(g_orgSch.rcd);
    ReadAccounts();
}

// Trims a copy, because XStrTrim is given a writable buffer and the account's text must stay as
// typed. Text that the trim leaves empty counts as blank.
bool Blank(const char* text) {
    std::string copy = text;
    return rt::XStrTrim(copy.data())[0] == '\0';
}

void Enable(uint32_t control, bool on) {
    if (rt::g_meroWindow != nullptr)
        rt::g_meroWindow->EnableControl(nullptr, control, on ? 1 : 0, __FILE_NAME__, __LINE__);
}

// Compares whole names and returns null when no field matches. Callers pass the result straight
// on, so a field renamed in the table has to be renamed in their lists as well.
MeroFD* AccountField(const char* name) {
    for (MeroFD* const* field = g_kshOrgSchTable.fields; *field != nullptr; ++field)
        if (std::string((*field)->name) == name) return *field;
    return nullptr;
}

void BindAccountControls() {
    if (rt::g_meroWindow == nullptr) return;
    // These controls are tied to fields of the account table by name. The bank's two controls
    // follow separately, because they show module buffers that are not among the table's fields.
    const struct {
        uint32_t control;
        const char* field;
    } bindings[] = {{kNumberControl, "OrgSch_Sch"},
                    {kTypeControl, "OrgSch_Type"},
                    {kKpkrControl, "OrgSch_CdKPKR"},
                    {kKpkrNameControl, "OrgSch_NmKPKR"},
                    {kFundControl, "OrgSch_CdFND"}};
    for (const auto& binding : bindings)
        rt::g_meroWindow->BindControl(&g_form, binding.control, AccountField(binding.field));
    rt::g_meroWindow->BindControl(&g_form, kBankControl, &g_bankCodeField);
    rt::g_meroWindow->BindControl(&g_form, kBankNameControl, &g_bankNameField);
}

void AttachSourceLookup() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::tuvelo::f_ProcCmb_SprSF_> f_ProcCmb_SprSF_;
    // The block carries the address of the account's source record number, so the lookup works on
    // the account buffer itself and not on a value read earlier.
    const decl::tuvelo::SourceComboBlock block{&g_orgSch.ifnRcd, {}};
    f_cmbAddUsrCombo_(kSourceControl, kSourceNameControl, kavune::AsComboProc(f_ProcCmb_SprSF_.Entry()), &block,
                      sizeof block);
}

void AttachBankLookup() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::dezorav::b_CotBankProc_> b_CotBankProc_;
    // The buffers outlive the form, so they are emptied here; otherwise the bank of the account
    // opened before could still be in them.
    g_bankCode[0] = g_bankName[0] = '\0';
    const decl::dezorav::BankBlock block{&g_orgSch.bank, g_bankCode, g_bankName};
    f_cmbAddUsrCombo_(kBankControl, kBankNameControl, kavune::AsComboProc(b_CotBankProc_.Entry()), &block,
                      sizeof block);
}

void AttachProgrammeCodeLookup() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::fencor::b_SysKbkProc_> b_SysKbkProc_;
    const decl::fencor::ProgrammeCodeBlock block{0, 1, g_orgSch.cdKpkr};
    f_cmbAddUsrCombo_(kKpkrControl, kKpkrNameControl, kavune::AsComboProc(b_SysKbkProc_.Entry()), &block, sizeof block);
}

// The treasury's funds (system dictionary 545); the one chosen is the account's.
void ChooseFund() {
    static rt::Proxy<decl::maltorn::s_Diction_> s_Diction_;
    // The query reads into local buffers, so the account keeps its fund while the user looks
    // through the list. It is overwritten only after the dialog returns something other than 0.
    char code[TextBytes(2)] = {};
    char name[TextBytes(255)] = {};
    MeroFD columns[] = {DataField("OrgSch_CdFND", code, kTypeText, 2), DataField("OrgSch_NmFND", name, kTypeText, 255)};
    ob::NamedQuery funds(sql::kAccountFunds, {}, {&columns[0], &columns[1]});
    if (!funds.Run()) return;
    decl::maltorn::ListDialog dialog{funds.DataSet(), 1, &columns[0], &columns[1], "Фонды казначейства(Коды средств)"};
    if (s_Diction_(kFundControl, kFundNameControl, &dialog) == 0) return;
    rt::XStrCopy(g_orgSch.cdFnd, code, 2);
    rt::XStrCopy(g_orgSch.nmFnd, name, 255);
    if (rt::g_meroWindow == nullptr) return;
    // The fund was changed in the buffer by code and not typed into the controls, so both are
    // redrawn to show it.
    rt::g_meroWindow->RedrawControl(&g_form, kFundControl);
    rt::g_meroWindow->RedrawControl(&g_form, kFundNameControl);
}

void FormOpened() {
    BindAccountControls();
    // Record number 0 in a form not opened for a new account means there is no account to edit, so
    // controls 1 to 26 are all disabled.
    if (!g_isNew && g_orgSch.rcd == 0)
        for (uint32_t control = kFirstControl; control <= kLastControl; ++control) Enable(control, false);
    // The number is taken on opening, after EditAccount has zeroed the buffer. If the
    // organisation's highest number is 4, the new account gets 5.
    if (g_isNew) g_orgSch.npp = NextAccountNumber(Organisation());
    AttachBankLookup();
    AttachSourceLookup();
    AttachProgrammeCodeLookup();
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    s_Cmb_ReadItem_(0);
    // OK stays disabled until a field changes and the account number is not blank, so an existing
    // account also needs a change before the button can be used.
    Enable(kOkButton, false);
}

// A programme code chosen: its name, KVK and budget with it.
void ProgrammeCodeChosen() {
    OrgSchRecord& account = g_orgSch;
    // Emptied before the query, so that when no row is found the KVK of the previous code does not
    // remain beside the new one.
    account.cdKvk[0] = '\0';
    account.nmKvk[0] = '\0';
    // The same field is both parameter and first result: the chosen code goes in, and the row
    // found is written over it and the five fields that belong to it.
    ob::NamedQuery query(sql::kAccountProgrammeCode, {AccountField("OrgSch_CdKPKR")}, {});
    for (const char* name :
         {"OrgSch_CdKPKR", "OrgSch_NmKPKR", "OrgSch_CdKVK", "OrgSch_NmKVK", "OrgSch_CdBdg", "OrgSch_NmBdg"})
        query.Results().Add(AccountField(name));
    if (query.Run()) query.Next();
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshForm(&g_form);
}

// The first failing check keeps the form open with the focus on its control.
int Accept() {
    static rt::Proxy<decl::maltorn::ShowPromptSpr_> ShowPromptSpr_;
    uint32_t refused = 0;
    // A blank number gets its prompt here because CheckAccount returns the number control for it
    // without showing a message. The other checks show their own.
    if (Blank(g_orgSch.sch)) {
        ShowPromptSpr_(nullptr, kNumberControl, kEmptyNumberPrompt, kPromptKind);
        refused = kNumberControl;
    } else {
        refused = CheckAccount(Organisation());
    }
    if (refused != 0) {
        if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(nullptr, refused, __FILE_NAME__, __LINE__);
        return 1;
    }
    // The form ends with kEventOk, the one result that RunAccountForm turns into true and
    // EditAccount takes as leave to save.
    rt::XEndForm(kEventOk);
    return 0;
}

int KshSchEditProc(int event, intptr_t argument) {
    if (EndOnCancel(event)) return 0;
    const auto control = static_cast<uint32_t>(argument);
    switch (event) {
        case kEventOpened:
            FormOpened();
            return 0;
        case kEventFieldChanged:
            // Runs on every field change, so emptying the number again disables OK once more.
            Enable(kOkButton, !Blank(g_orgSch.sch));
            return 0;
        case kChosen: {
            // The code chosen in its control, or typed into the control that has the focus.
            const uint32_t chosen =
                control != 0 || rt::g_meroWindow == nullptr ? control : rt::g_meroWindow->FocusControl();
            if (chosen == kKpkrControl || chosen == kKpkrNameControl) ProgrammeCodeChosen();
            return 0;
        }
        case kOpenList:
            // The bank, the source and the programme code have lookup procedures attached on
            // opening; the fund has none, so its list is opened here for either of its two
            // controls.
            if (control == kFundControl || control == kFundNameControl) ChooseFund();
            return 0;
        case kEventOk:
            return Accept();
        default:
            return 0;
    }
}

}  // namespace

int KshOrgSchPageProc(int event, intptr_t argument) {
    // The window says a page is shown with the switch event or with the page's own id.
    if (event == kPageShown || event == static_cast<int>(kAccountsPage)) {
        // The switch event names the page in its argument, while the page's own id needs none:
        // 7777 with 0x2000005 reads the accounts, 7777 with another page is ignored.
        const bool accounts = event == static_cast<int>(kAccountsPage) || argument == kAccountsPage;
        if (accounts && !g_gridRead) ReadAccounts();
        return 0;
    }
    // Events of the form's other pages stop here, so a command number such as 318 acts on accounts
    // only while their page is shown.
    if (!PageIsShown()) return 0;
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    // The grid sees the event before the commands do, and a result other than 0 ends the handling.
    // Until a read has given it a data set it is left out.
    if (g_grid.dataSet != nullptr && s_DSRX_Proc_(&g_grid, event, argument) != 0) return 1;
    switch (event) {
        case kEventMenuStates:
            MenuStates();
            return 0;
        case kPickFromRegister:
            PickFromRegister();
            return 0;
        case kEventInsertRequest:
        case kAdd:
            EditAccount(true);
            return 0;
        case kEdit:
        // The grid's own id arriving as an event opens the current row, just as the edit command
        // does.
        case static_cast<int>(kAccountsGrid):
            EditAccount(false);
            return 0;
        case kEventDeleteRequest:
        case kDeleteRow:
            DeleteCurrent();
            return 0;
        default:
            return 0;
    }
}

void CloseAccountsPage() {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    // The grid is ended while its data set still exists; then the pointer is cleared and the query
    // released. A second call finds no data set and skips the grid. With g_gridRead cleared, the
    // next showing of the page reads the accounts again.
    if (g_grid.dataSet != nullptr) s_DSRX_Term_(&g_grid);
    g_grid.dataSet = nullptr;
    g_rows.reset();
    g_gridRead = false;
}

bool RunAccountForm(bool isNew) {
    g_isNew = isNew;
    const CFormCallback callback(&KshSchEditProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk;
}

}  // namespace velta::network
