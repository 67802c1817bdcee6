#include "form_opening.h"

#include "attachments_page.h"
#include "audit_texts.h"
#include "commitment_editor.h"
#include "commitment_exchange.h"
#include "commitment_header.h"
#include "commitment_routines.h"
#include "dictionaries.h"
#include "document_callback.h"
#include "document_form.h"
#include "document_run.h"
#include "estimate_control.h"
#include "form_combos.h"
#include "form_scripts.h"
#include "header_rules.h"
#include "header_states.h"
#include "kekv_lines.h"
#include "named_query.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr uint32_t kNoNewRight = 1u << 1;   // the accounting object's actions: no new commitment
constexpr uint32_t kNoEditRight = 1u << 2;  // no change of a stored one
constexpr uint8_t kTreasuryBit = 2;
constexpr uint32_t kCopyDayNumberControl = 0x6000169;
constexpr uint32_t kCopyDayDateControl = 0x600016a;
constexpr int kTypeComboKind = 3;
constexpr uint32_t kTypeComboItems = 0x00090301;  // the window library's list of basis-document types
constexpr uint32_t kRegisterTask = 401;
constexpr uint32_t kRegisterStateSize = 86;
constexpr size_t kPostingModeOffset = 75;

MeroFD g_treasuryField = ob::StoredField("sRubRec_PrKazn", "Принято казначейством", &g_treasuryAccepted, ob::kByte);

// The header controls and the fields they show.
struct Binding {
    uint32_t control;
    MeroFD* field;
};

void BindHeader() {
    if (rt::g_meroWindow == nullptr) return;
    const Binding bindings[] = {
        {kBasisControl, ob::CommitmentField("sRub_DcCd")},
        {kBasisDateControl, ob::CommitmentField("sRub_DcDate")},
        {kBasisSumControl, ob::CommitmentField("sRub_DcSm")},
        {kOtherControl, ob::CommitmentField("sRub_Other")},
        {kSubjectControl, ob::CommitmentField("sRub_Predm")},
        {0x60000b4, ob::CommitmentField("sRub_DtDBg")},
        {kValidToControl, ob::CommitmentField("sRub_DtD")},
        {kProcurementCodeControl, ob::FieldOf(ob::g_rubRecTable, "RubRec_CdZkp")},
        {kProcurementControl, ob::FieldOf(ob::g_rubRecTable, "RubRec_PrZkp")},
        {kTreasuryControl, &g_treasuryField},
    };
    for (const Binding& binding : bindings)
        rt::g_meroWindow->BindControl(CommitmentForm(), binding.control, binding.field);
}

// A new commitment starts without a basis document; a stored one shows its treasury mark.
void PrepareHeader() {
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    g_treasuryAccepted = 0;
    h.vc = 0;
    if (g_run.request.mode != kUobNew) {
        h.vc = ob::g_rubRec.vc;
        g_treasuryAccepted = rt::XTestBit(&h.vc, kTreasuryBit) != 0 ? 1 : 0;
        return;
    }
    h.dcCd[0] = '\0';
    h.dcDate = 0;
    h.dcTpNum = 0;
    h.dcRcd = 0;
    h.opRcd = 0;
}

// A new commitment proposes the type the user chose last; a stored one's type becomes that choice.
void ChooseBasisType() {
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    if (g_run.request.mode == kUobNew) {
        h.dcTpNum = static_cast<int8_t>(g_cargo.docTypeNumber);
    } else {
        h.dcTpNum = ob::g_rubRec.dcTpNum;
        g_cargo.docTypeNumber = static_cast<uint8_t>(h.dcTpNum);
    }
    uint32_t items[49] = {0, kTypeComboItems};
    static_assert(sizeof items == 196);
    s_Cmb_AddItem_(0, kBasisTypeControl, kTypeComboKind, reinterpret_cast<const char*>(items),
                   ob::CommitmentField("sRub_DcTpNum"), 0);
}

void ReadCombos() {
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    s_Cmb_ReadItemID_(kBasisTypeControl, 1);
    if (ob::g_commitmentHeader.dcTpNum != 0) s_Cmb_ReadItemID_(kBasisControl, 0);
    s_Cmb_ReadItemID_(kCounterpartyControl, 0);
}

// The user's automatic postings, as the register's window saved them in its task state.
void LoadPostingMode() {
    static rt::Proxy<decl::quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
    uint8_t state[kRegisterStateSize] = {};
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    s_LoadSaveTaskStt_(0, 0, info != nullptr ? info->stateOwner : 0, kRegisterTask, state, kRegisterStateSize);
    g_working.postingMode = state[kPostingModeOffset];
}

// UobAccessEdit and UobEditable: a commitment that is closed, grouped, beyond the user's rights or
// with financial obligations resting on it is shown read-only.
void SetRights() {
    static rt::Proxy<decl::lantem::s_GetAccOuAct_> s_GetAccOuAct_;
    const ob::RubRecRecord& record = ob::g_rubRec;
    const uint32_t actions = s_GetAccOuAct_(CallerAccountingObject());
    const uint32_t refused = g_run.request.mode == kUobNew ? kNoNewRight : kNoEditRight;
    g_run.accessEdit = record.grp == 0 && (actions & refused) == 0 ? 1 : 0;
    g_run.editable = record.flgCls == 0 && g_run.accessEdit != 0 ? 1 : 0;
    if (g_run.editable != 0 && UobFinListCount() != 0) g_run.editable = 0;
}

void SetCaption() {
    char caption[TextBytes(rt::kCaptionChars)];
    rt::XSPrintf(caption, rt::kCaptionChars, ob::InLanguage(kCommitmentAudit), ob::g_commitmentHeader.ouNm,
                 static_cast<int>(ob::g_rubD.date));
    rt::XSetCaption(CommitmentForm(), caption);
}

// The next register number of the organisation's year, dated today: a copy's own register day.
void NewRegisterDay() {
    ob::RubDRecord& day = ob::g_rubD;
    TableDescr* days = &ob::g_rubDTable;
    const int32_t number = day.nmr;
    ob::NamedQuery query(sql::kRegisterNumber, {ob::FieldOf(*days, "RubD_OuRcd"), ob::FieldOf(*days, "RubD_Year")},
                         {ob::FieldOf(*days, "RubD_Nmr")});
    day.nmr = 0;
    day.nmr = query.Run() && query.Next() ? day.nmr + 1 : 1;
    g_run.dayNumber = day.nmr;
    day.nmr = number;
    g_run.dayDate = maltorn::s_GetSrvDateTime_(0);
}

// A copy owes nothing yet (every line's rest is its sum) and is a new commitment from the start,
// with lines of its own, so that its save never rewrites the original.
void PrepareCopy() {
    TableDescr* lines = &ob::g_tmKekvTable;
    ob::CommitmentKekvRecord& line = ob::g_commitmentKekv;
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        line.paid = 0;
        line.rest = line.sm;
        rt::XUpdate(lines);
    }
    ob::CalcCommitmentKekvTotals();
    if (g_run.newDayOnCopy != 0) NewRegisterDay();
    StartFurtherCopy();
    CheckUobEstimateLink();
    for (uint32_t control : {kCopyDayNumberControl, kCopyDayDateControl}) {
        XEnableCtlFlag(CommitmentForm(), control, true);
        XShowCtl(CommitmentForm(), control, true);
    }
}

// The form's sums are shown with the national currency's decimals.
void ShowSumsInCurrency() {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    f_GetValSm_(nullptr, KekvDialogField("sRub_KOwP"), nullptr);
    for (const char* name : {"sRub_KEKVSmI", "sRub_KEKVPaidI", "sRub_KEKVRestI"})
        f_GetValSm_(nullptr, ob::CommitmentField(name), nullptr);
    for (const char* name : {"sFin_KEKVSmI", "sFin_KEKVPaidI", "sFin_KEKVRestI"})
        f_GetValSm_(nullptr, UobFinListField(name), nullptr);
    for (const char* name : {"sRubAnl_Paid", "sRubAnl_Rest", "sRubAnl_SmI", "sRubAnl_PaidI", "sRubAnl_RestI"})
        f_GetValSm_(nullptr, WorkingField(name), nullptr);
    for (const char* name : {"sFin_AnlSmI", "sFin_AnlPaidI", "sFin_AnlRestI"})
        f_GetValSm_(nullptr, UobFinListField(name), nullptr);
}

}  // namespace

uint8_t g_treasuryAccepted = 0;

void TakeCheckedControls(MeroBFrame* frame, std::initializer_list<uint32_t> controls) {
    for (const uint32_t control : controls)
        if (rt::XIsChecked(frame, control) != 0)
            rt::XWndOp336(rt::XCtlFD(frame, control), static_cast<intptr_t>(control));
}

int OpenUobForm(intptr_t argument) {
    // The register day comes first: the basis documents offered end at its date.
    const ob::RubDRecord& day = ob::g_rubD;
    g_run.dayDate = day.date;
    g_run.dayNumber = day.nmr;
    BindHeader();
    OpenUobAttachments(argument);
    LoadPostingMode();
    AttachUobEstimateCombo();
    PrepareHeader();
    ChooseBasisType();
    FillUobBasisCombo();
    AttachUobCounterpartyCombo();
    ReadCombos();
    SetRights();
    RefreshUobHeader();
    FocusFormControl(kBasisTypeControl);
    // Bound here, not by name: the register's tmKEKV has the same name and buffers of its own.
    rt::XBindGrid(CommitmentForm(), kKekvGrid, &ob::g_tmKekvTable);
    // Lines deleted in this edit stay in tmKEKV for the save; the filter hides them from the page.
    rt::XSetHandler(&ob::g_tmKekvTable, UobKekvFilter);
    ob::CalcCommitmentKekvTotals();
    ShowSumsInCurrency();
    SetCaption();
    if (g_run.request.mode == kUobNew) {
        ob::g_commitmentHeader.dtDBg = day.date;
        if (!RunUobOpeningScript()) return 1;
    }
    TakeCheckedControls(CommitmentForm(), {kBasisControl, kBasisDateControl, kCounterpartyControl,
                                           kCounterpartyShortControl, kBasisSumControl});
    if (g_run.isCopy != 0) PrepareCopy();
    return 0;
}

}  // namespace velta::savrel
