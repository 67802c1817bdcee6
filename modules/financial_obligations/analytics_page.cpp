#include "analytics_page.h"

#include "analytics_tables.h"
#include "analytics_tree.h"
#include "editor_state.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/norgai.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
rt::Proxy<decl::norgai::f_LoadFinAnl_> f_LoadFinAnl_;
rt::Proxy<decl::norgai::f_SaveFinAnl_> f_SaveFinAnl_;

// The organisation's field table: its analytic card file is the editor's card switch.
MeroFD g_cardFileField = ob::StoredField("Uno60_AnlCrd", nullptr, &g_editor.analyticsCardMode, ob::kInt16);
constexpr FieldList g_organisationFields = FieldsOf(g_cardFileField);

void ReadCardMode() {
    g_editor.analyticsCardMode = 0;
    int16_t organisation = ob::g_rubRec.rcdOu;
    if (organisation != 0) f_ReadOu_(&organisation, nullptr, 0, g_organisationFields, 0, 0, 6, 0, 0, 0);
}

void LoadRfoAnl() {
    f_LoadFinAnl_(ob::kObligationDocCode, ob::g_rubFin.rcd, 0);
    LoadRfoAnlPaid();
    RebuildRfoAnlTree();
}

// The legal commitment's sum on each of its cards becomes a kind-314 row of tRubAnl; their total
// is the most the obligation may distribute.
void LoadCommitmentCards() {
    constexpr int16_t kCommitmentDocCode = 35, kCommitmentKind = 314;
    AnalyticsEdit& e = g_anlEdit;
    e.commitmentMax = 0;
    f_LoadFinAnl_(kCommitmentDocCode, ob::g_rubRec.rcd, 0);
    TableDescr* lines = &ob::g_tFinAnlTable;
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, 2);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        ob::g_rubAnl.rcdAnl = ob::g_finAnl.rcdAnl;
        ob::g_rubAnl.cdDoc = kCommitmentKind;
        const bool found = rt::XGetKey(sums, __FILE_NAME__, __LINE__) != 0;
        ob::g_rubAnl.sm = ob::g_finAnl.sm;
        if (found) {
            rt::XUpdate(sums);
        } else {
            ob::g_rubAnl.docRcd = 0;
            rt::XInsert(sums);
        }
        e.commitmentMax += ob::g_finAnl.sm;
    }
}

}  // namespace

void LoadRfoAnalytics() {
    ReadCardMode();
    if (g_editor.request.mode == kRfoEdit && g_editor.copyPending == 0) LoadCommitmentCards();
    LoadRfoAnl();
    if (g_editor.request.mode == kRfoNew) FixAnlTreeParents();
}

bool SaveRfoAnl() { return f_SaveFinAnl_(ob::kObligationDocCode, ob::g_rubFin.rcd, 0) != 0; }

// Only while an editor holds the distribution.
void f_ReloadRfoAnl_() {
    if (rt::XIsOpen(&ob::g_tFinAnlTable) != 0) LoadRfoAnl();
}

}  // namespace velta::brasko
