/*
 * Links the open obligation to its script. FillRfoDocCard turns the table of DC_ names into field
 * pointers and hands them to g_script. RunRfoScript runs a stage, then copies what the script left
 * in the exchange fields back into the document, recalculates the totals and redraws the active
 * page. g_script is shared by all of these, so the card is filled at the start of an editor run
 * and released at its end.
 */
#include "document_card.h"

#include "card_fields.h"
#include "editor_state.h"
#include "form.h"
#include "kekv_breakdown.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "selection.h"
#include "velta/abi/procs/kavune.h"
#include "velta/menus.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr uint32_t kBaseTypeCombo = 0x6000064;
constexpr uint32_t kPagesControl = 0x1000001;
constexpr uint16_t kResourceFlags = 216;

ob::DocumentScript g_script{ob::kObligationDocCode};
uint8_t g_scriptGo = 1;  // the option byte of every run

rt::Proxy<decl::kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;

// A document field: of RubFin, a named field of the module, or a field of the card.
MeroFD* Field(const char* name) {
    // The order decides which field wins: a name found in RubFin hides the same name among the
    // named fields or on the card.
    if (MeroFD* field = ob::FieldOf(ob::g_rubFinTable, name)) return field;
    if (MeroFD* field = NamedField(name)) return field;
    return CardField(name);
}

struct EntryName {
    const char* name;
    const char* value;     // null: none
    const char* exchange;  // null: none
};

// An entry with neither value nor exchange, such as DC_DcSm, still takes its place in the card,
// with two null pointers.
constexpr EntryName kEntries[] = {
    {"DC_CdOu", "RubDOuRcd", nullptr},
    {"DC_NmOu", "sRubD_OuNm", nullptr},
    {"DC_BnkAccOu", "sDC_BnkAccOu", nullptr},
    {"DC_DocRcd", "RubFin_Rcd", nullptr},
    {"DC_RecDt", "sRub_DcDate", nullptr},
    {"DC_RecRcd", "RubFin_RecRcd", nullptr},
    {"DC_DcTp", "RubFin_DcTpNum", "sDC_DcTp"},
    {"DC_DcRcd", "RubFin_DcRcd", "sDC_DcRcd"},
    {"DC_RegNum", "RubFin_RegNum", "sDC_RegNum"},
    {"DC_RegDat", "RubFin_RegDat", "sDC_RegDat"},
    {"DC_DtReg", "RubFin_RgDocDt", "sDC_DtReg"},
    {"DC_RFinNmrR", "RubFin_NmrR", "sDC_RFinNmrR"},
    {"DC_DocDate", "RubFin_Dt", "sDC_DocDate"},
    {"DC_KAgRcd", "sRub_KAgRcdF", "sDC_KAgRcd"},
    {"DC_KAgCD", "sRub_KAgCdF", nullptr},
    {"DC_KAgNm", "sRub_KAgNm", nullptr},
    {"DC_KAgEG", "sRub_KAgEg", nullptr},
    {"DC_DcSm", nullptr, nullptr},
    {"DC_Rest", nullptr, nullptr},
    {"DC_Paid", nullptr, nullptr},
    {"DC_BnkMFO", "sRub_FinBnkCd", nullptr},
    {"DC_BnkNm", "sRub_FinBnkNm", nullptr},
    {"DC_KAgSch", "sRub_FinShtNm", nullptr},
    {"DC_AccRcd", "RubFin_ShtRcd", "sDC_AccRcd"},
    {"DC_FlgStt", "RubFin_Stt", "sDC_FlgStt"},
    {"DC_AnlOU", "sDC_AnlOU", nullptr},
};

// kDiffers skips a row whose two fields are equal, so an unchanged value sends no event; kAlways
// copies without comparing.
enum class When { kDiffers, kAlways };

// What the script may change, in the order it is carried back; control 0 announces nothing.
struct CarryBack {
    const char* field;
    const char* exchange;
    When when;
    uint32_t control;
};

constexpr CarryBack kCarryBack[] = {
    {"RubFin_Dt", "sDC_DocDate", When::kDiffers, kDateControl},
    {"sRub_KAgRcdF", "sDC_KAgRcd", When::kDiffers, kCounterpartyControl},
    {"RubFin_DcTpNum", "sDC_DcTp", When::kDiffers, kBaseTypeCombo},
    {"RubFin_DcRcd", "sDC_DcRcd", When::kAlways, 0},
    {"RubFin_RegNum", "sDC_RegNum", When::kAlways, 0},
    {"RubFin_RegDat", "sDC_RegDat", When::kAlways, 0},
    {"RubFin_RgDocDt", "sDC_DtReg", When::kAlways, 0},
    {"RubFin_NmrR", "sDC_RFinNmrR", When::kAlways, 0},
    {"RubFin_ShtRcd", "sDC_AccRcd", When::kDiffers, kAccountControl},
    {"RubFin_Stt", "sDC_FlgStt", When::kDiffers, 0},
};

void CarryBackChanges(ob::ScriptStage stage) {
    // Outside the open and field-changed stages the values are still copied, but g_script
    // announces none of them.
    const bool announce = stage == ob::kStageOpen || stage == ob::kStageFieldChanged;
    for (const CarryBack& row : kCarryBack) {
        MeroFD* field = Field(row.field);
        MeroFD* exchange = NamedField(row.exchange);
        if (row.when == When::kDiffers && !ob::FieldsDiffer(field, exchange)) continue;
        rt::XFldAssign(field, exchange);
        // The base type combo is handled apart from announce: its event goes out at whatever stage
        // brings the script here. Rows run top to bottom, so this happens before RubFin_DcRcd and
        // the rows below it are assigned.
        if (row.control == kBaseTypeCombo) {
            s_Cmb_ReadItemID_(kBaseTypeCombo, 0);
            if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommandEx(kEventFieldChanged, kBaseTypeCombo);
        } else if (row.control != 0 && announce) {
            g_script.Announce(ObligationForm(), row.control, static_cast<int>(row.control));
        }
    }
}

void RefreshActivePage() {
    if (rt::g_meroWindow == nullptr) return;
    // Just the page in view is redrawn, and of its controls the one grid that shows lines or
    // cards.
    const uint32_t page = rt::XBmActivePage(ObligationForm(), kPagesControl);
    if (page == kKekvPage) rt::g_meroWindow->RefreshControl(ObligationForm(), kKekvGrid);
    if (page == kAnalyticsPage) rt::g_meroWindow->RefreshControl(ObligationForm(), kCardsGrid);
}

}  // namespace

void FillRfoDocCard() {
    ob::CardEntry entries[std::size(kEntries)];
    for (size_t i = 0; i < std::size(kEntries); ++i)
        entries[i] = {kEntries[i].name, kEntries[i].value ? Field(kEntries[i].value) : nullptr,
                      kEntries[i].exchange ? NamedField(kEntries[i].exchange) : nullptr};
    g_script.Fill(&ob::g_rubFin.rcd, entries);
}

void RunRfoScript(ob::ScriptStage stage, uint8_t* refuse) {
    // An announcement can lead back here through the form's handling of the changed field; leaving
    // at once keeps the script from starting inside itself.
    if (g_script.announcing() || refuse == nullptr) return;
    g_named.cardAnlOu = g_editor.analyticsCardMode;
    uint32_t first = 0, second = 0;
    f_Fin_StdRes_Init_(&first, &second, kResourceFlags);
    const bool changed = g_script.RunInHost(stage, refuse, g_scriptGo, &first, &second);
    // Set after each completed run, even when the script refused or changed nothing.
    g_editor.modified = 1;
    // At save and delete the exchange values are not carried back, so the document stays as it
    // was.
    if (!changed || stage == ob::kStageSave || stage == ob::kStageDelete) return;
    CarryBackChanges(stage);
    // The totals follow the carry-back and precede the redraw, so the grid is drawn after both.
    CalcTRubFKEKTotals();
    RefreshActivePage();
}

bool ScriptRefuses(ob::ScriptStage stage) {
    // Starts at 0, so a run skipped during an announcement counts as consent.
    uint8_t refuse = 0;
    RunRfoScript(stage, &refuse);
    return refuse != 0;
}

void DelDocPreTrScript() { g_script.Release(); }

}  // namespace velta::brasko
