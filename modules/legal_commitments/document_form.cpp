#include "document_form.h"

#include "cards_page.h"
#include "commitment_exchange.h"
#include "commitment_header.h"
#include "commitment_postings.h"
#include "commitment_routines.h"
#include "document_callback.h"
#include "document_run.h"
#include "kekv_page.h"
#include "named_query.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "obligations_page.h"
#include "statements.h"
#include "velta/abi/procs/lantem.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

class Frame final : public MeroBFrame {
public:
    explicit Frame(const char* form) : MeroBFrame(form, &rt::g_meroModule) {}
};

Frame g_form("FIN\\wRubForm");

// The header controls and the working fields they show.
struct Binding {
    uint32_t control;
    const char* field;
};
constexpr Binding kHeader[] = {
    {0x6000002, "sRub_DcCd"},  {0x6000003, "sRub_DcDate"}, {0x6000006, "sRub_DcSm"}, {0x6000008, "sRub_Other"},
    {0x6000013, "sRub_Predm"}, {0x60000b4, "sRub_DtDBg"},  {0x6000012, "sRub_DtD"},
};

constexpr uint32_t kNoNewRight = 1u << 1;   // the accounting object's actions: no new commitment
constexpr uint32_t kNoEditRight = 1u << 2;  // no change of a stored one

void BindHeader() {
    if (rt::g_meroWindow == nullptr) return;
    for (const Binding& binding : kHeader)
        rt::g_meroWindow->BindControl(&g_form, binding.control, ob::CommitmentField(binding.field));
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
}

void Open() {
    BindHeader();
    SetRights();
    ob::CalcCommitmentKekvTotals();
    const ob::RubDRecord& day = ob::g_rubD;
    if (g_run.request.mode == kUobNew) ob::g_commitmentHeader.dtDBg = day.date;
    g_run.dayDate = day.date;
    g_run.dayNumber = day.nmr;
    if (g_run.isCopy != 0) PrepareCopy();
}

}  // namespace

int16_t CallerAccountingObject() {
    if (g_run.callerState == nullptr) return 0;
    return static_cast<const int16_t*>(g_run.callerState)[1];
}

MeroBFrame* CommitmentForm() { return &g_form; }

void FocusFormControl(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(&g_form, control, __FILE_NAME__, __LINE__);
}

int UobDocumentProc(int event, intptr_t argument) {
    if (UobKekvPageProc(event, argument) != 0) return 1;
    if (UobAnlPageProc(event, argument) != 0) return 1;
    if (const int32_t answer = UobFinPageProc(event, argument); answer != 0) return answer;
    if (event == kEventOpened) Open();
    if (event == kUobPostingsCommand) UobPostingsCommand();
    return 0;
}

}  // namespace velta::savrel
