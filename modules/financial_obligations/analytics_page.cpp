#include "analytics_page.h"

#include <string>

#include "analytics_tables.h"
#include "analytics_tree.h"
#include "card_engine.h"
#include "editor_state.h"
#include "form.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/norgai.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

rt::Proxy<decl::norgai::f_LoadFinAnl_> f_LoadFinAnl_;
rt::Proxy<decl::norgai::f_SaveFinAnl_> f_SaveFinAnl_;
rt::Proxy<decl::gribal::s_SprF2_GetCdN_> s_SprF2_GetCdN_;
rt::Proxy<decl::hadrel::f_AnlCrd_Create_> f_AnlCrd_Create_;

// The organisation of the legal commitment: its analytic card file is the editor's card switch.
void ReadCardMode() { g_editor.analyticsCardMode = ob::OrganisationCardFile(ob::g_rubRec.rcdOu); }

// The level of KEKV codes in the organisation's card file: of the KEKV dictionary (type 29) or of
// the settings' KEKV dictionary (its number + 1000); 0 when the card file has none.
void ReadKekvLevel() {
    constexpr int32_t kKekvDictionaryType = 29, kDictionaryBase = 1000;
    g_named.anlKekvLevel = 0;
    const ob::ObligationCargo& c = g_cargo;
    if (c.kekvCode == 0 && c.kekvDictionary == 0) return;
    static int32_t type, cardFile;
    static MeroFD typeField = ob::StoredField("KEKVAnlType", nullptr, &type, ob::kInt32);
    static MeroFD cardFileField = ob::StoredField("RfoAnlCrdMode", nullptr, &cardFile, ob::kInt32);
    cardFile = g_editor.analyticsCardMode;
    if (c.kekvDictionary != 0) {
        type = kKekvDictionaryType;
    } else {
        const int number = s_SprF2_GetCdN_(std::to_string(c.kekvCode).c_str());
        type = number != 0 ? number + kDictionaryBase : 0;
    }
    ob::NamedQuery query(sql::kKekvCardLevel, {&cardFileField, &typeField}, {NamedField("gAnlKEKVLev")});
    if (query.Run()) query.Next();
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
    RfoAnalyticsSums& e = g_rfoAnl;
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

AnalyticsEngine::~AnalyticsEngine() { ob::ReleaseCardEngine(); }

void LoadRfoAnalytics() {
    ReadCardMode();
    ReadKekvLevel();
    if (g_editor.request.mode == kRfoEdit && g_editor.copyPending == 0) LoadCommitmentCards();
    LoadRfoAnl();
    if (g_editor.request.mode == kRfoNew) FixAnlTreeParents();
    g_anlContext = {};
    f_AnlCrd_Create_(&g_anlContext, g_editor.analyticsCardMode, 0);
    ob::BindCardEngine(ObligationForm());
    RebuildRfoAnlTree();
}

bool SaveRfoAnl() { return f_SaveFinAnl_(ob::kObligationDocCode, ob::g_rubFin.rcd, 0) != 0; }

// Only while an editor holds the distribution.
void f_ReloadRfoAnl_() {
    if (rt::XIsOpen(&ob::g_tFinAnlTable) == 0) return;
    ob::UnbindCardEngine();
    LoadRfoAnl();
    ob::BindCardEngine(ObligationForm());
    RebuildRfoAnlTree();
}

}  // namespace velta::brasko
