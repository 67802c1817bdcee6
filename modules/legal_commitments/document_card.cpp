#include "document_card.h"

#include "commitment_analytics.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_exchange.h"
#include "commitment_header.h"
#include "commitment_routines.h"
#include "distribution_check.h"
#include "document_form.h"
#include "document_run.h"
#include "financial_obligations/exports.h"
#include "obligation_tables.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/values.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr uint16_t kResourceFlags = 216;

bool g_running = false;  // between the script's start and the end of its carry-back

// An exchange field of the card and the document field it changes; control 0 announces nothing.
struct CarryBack {
    const char* exchange;
    const char* field;
    uint32_t control;
};

constexpr CarryBack kCarryBack[] = {
    {"sDC_DcTp", "sRub_DcTpNum", 0x6000001},    {"sDC_OpRcd", "sRub_OpRcd", 0},
    {"sDC_DcCd", "sRub_DcCd", 0x6000002},       {"sDC_DcSm", "sRub_DcSm", 0x6000006},
    {"sDC_KAgRcd", "sRub_KAgRcd", 0x6000009},   {"sDC_Predm", "sRub_Predm", 0x6000013},
    {"sDC_Other", "sRub_Other", 0x6000008},     {"sDC_ValidDt", "sRub_DtD", 0x6000012},
    {"sDC_ValidDtBg", "sRub_DtDBg", 0x60000b4}, {"sDC_FlgClose", "RubRec_FlgCls", 0},
    {"sDC_PrZkp", "RubRec_PrZkp", 0},           {"sDC_DocRcd", "sRub_DcRcd", 0},
    {"sDC_DocDate", "sRub_DcDate", 0x6000003},
};

MeroFD* DocumentField(const char* name) {
    if (MeroFD* field = ob::CommitmentField(name)) return field;
    return ob::FieldOf(ob::g_rubRecTable, name);
}

void CarryBackChanges(ob::ScriptStage stage) {
    const bool announce = stage == ob::kStageOpen || stage == ob::kStageFieldChanged || stage == ob::kStagePrint;
    for (const CarryBack& row : kCarryBack) {
        MeroFD* field = DocumentField(row.field);
        const MeroFD* exchange = ob::CommitmentField(row.exchange);
        if (!ob::FieldsDiffer(field, exchange)) continue;
        rt::XFldAssign(field, exchange);
        if (row.control != 0 && announce) g_script.Announce(CommitmentForm(), row.control, 0);
    }
}

// What depends on the changed values: the silent distribution mark of a document nobody changed,
// the analytic-card sums (only while the editor runs its card tree), the totals and the grids.
void FollowChanges() {
    if (g_editor.changed == 0) g_editor.distrErr = g_editor.isNew != 0 && CheckUobDistribution(0, 0) == 0 ? 1 : 0;
    if (g_run.editorOpen != 0) {
        LoadUobFinAnlSums();
        RecalcUobAnlSums();
    }
    ob::CalcCommitmentKekvTotals();
    if (rt::g_meroWindow == nullptr) return;
    rt::g_meroWindow->RefreshControl(CommitmentForm(), kKekvGrid);
    rt::g_meroWindow->RefreshControl(CommitmentForm(), kCardsGrid);
}

}  // namespace

int FillUobDocCard() { return ob::FillRubRecDocCard(g_script); }

void RunUobPreTrScript(uint8_t* refuse, uint8_t option, ob::ScriptStage stage) {
    static rt::Proxy<decl::brasko::f_Fin_StdRes_Init_> f_Fin_StdRes_Init_;
    // A run started from within a running script (the form's handler reached meanwhile) would
    // re-enter CASPIN's script without end.
    if (g_script.announcing() || g_running || refuse == nullptr) return;
    ob::g_rubRec.dtRub = ob::g_rubD.date;
    ob::ReadCardOrganisation();
    uint32_t first = 0, second = 0;
    f_Fin_StdRes_Init_(&first, &second, kResourceFlags);
    g_running = true;
    const bool changed = g_script.RunInHost(stage, refuse, option, &first, &second);
    if (changed && stage != ob::kStageSave && stage != ob::kStageDelete) {
        CarryBackChanges(stage);
        FollowChanges();
    }
    g_running = false;
}

bool UobScriptRunning() { return g_running; }

}  // namespace velta::savrel
