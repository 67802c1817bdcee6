// The card's consolidated and control budgets: their choosers, the automatic choice of the one covering
// budget, their shown texts and the consolidated budget's drop-down list.
#include "Quilmar_statements.h"
#include "card_editor.h"
#include "card_period.h"
#include "card_pickers.h"
#include "named_query.h"
#include "register_variables.h"
#include "velta/source_file.h"
#include "velta/system_access.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

// FillSvCombo and the drop-down list run this same statement, so the automatic choice is made
// among the budgets the list offers.
constexpr Statement kCoveringBudgets = sql::Named("SvCombo");
constexpr Statement kConsolidatedTexts = sql::Under("BdjCdNm", "BdjCdNmCv");
constexpr Statement kControlTexts = sql::Under("BdjCdNm", "BdjCdNmCn");
constexpr char kConsolidatedChooserForm[] = "FIN\\wSelvanCD";
constexpr char kControlChooserForm[] = "FIN\\wSelvanC";
// Without a consolidating structure the list is an empty work base of this name.
constexpr char kEmptyListBase[] = "TotCombo";
constexpr uint32_t kWorkBaseMode = 2;
constexpr uint32_t kListIndex = 2;
constexpr uint8_t kListPrepareFlag = 1;

void Beep() {
    if (const SystemApi* system = rt::Sys(); system != nullptr) system->MessageBeep(0);
}

}  // namespace

// Both choosers take the card's period, so it is worked out first; without one the call beeps and
// changes nothing. Any control other than the two consolidated ones leads to the control budget's
// chooser. A pick of 0 keeps the budget chosen before.
void CSelvanCEdt::Choose(uint32_t control) {
    TDateRec start, end;
    if (!CardPeriodRange(periodKind_, periodDate_, start, end)) {
        Beep();
        return;
    }
    g_register.dateFrom = start.GetDateNum();
    g_register.dateTo = end.GetDateNum();
    if (control == kConsolidatedControl || control == kConsolidatedStructureControl) {
        CSelvanCDictWindow chooser(structureTemplate_, start, end, kConsolidatedChooserForm);
        chooser.Select();
        if (chooser.GetPickedBdj() != 0) consolidated_ = chooser.GetPickedBdj();
        // Calling FillSvCombo and not ShowCvBdj gives the automatic choice a turn when nothing was
        // picked and none was chosen before.
        FillSvCombo();
        return;
    }
    CSelvanCCntrWindow chooser(structure_, journal_, start, end, kControlChooserForm);
    chooser.Select();
    if (chooser.GetPickedBdj() != 0) control_ = chooser.GetPickedBdj();
    ShowCnBdj();
}

void CSelvanCEdt::FillSvCombo() {
    TDateRec start, end;
    if (consolidated_ == 0 && structureTemplate_ != 0 && CardPeriodRange(periodKind_, periodDate_, start, end)) {
        int32_t consolidating = structureTemplate_;
        uint16_t first = start.GetDateNum();
        uint16_t last = end.GetDateNum();
        int32_t budget = 0;
        char code[TextBytes(kBudgetTextChars)] = {};
        char number[TextBytes(kBudgetTextChars)] = {};
        MeroFD params[] = {DataField("BdjStr_Rcd", &consolidating, kTypeInt32),
                           DataField("Bdj_DatStart", &first, kTypeDate), DataField("Bdj_DatEnd", &last, kTypeDate)};
        MeroFD results[] = {DataField("cBdjC_SvRcd", &budget, kTypeInt32),
                            DataField("cBdjC_SvCd", code, kTypeText, kBudgetTextChars),
                            DataField("cBdjC_SvNm", number, kTypeText, kBudgetTextChars)};
        NamedQuery query(kCoveringBudgets, {&params[0], &params[1], &params[2]}, results);
        if (query.Run() && query.Next()) {
            // The next read can overwrite budget, so the first row's number is put aside. With the
            // single row 12 the second Next fails and 12 is chosen; with rows 12 and 15 it
            // succeeds and consolidated_ stays 0.
            const int32_t only = budget;
            if (!query.Next()) consolidated_ = only;
        }
    }
    ShowCvBdj();
}

void CSelvanCEdt::ShowCvBdj() {
    ShowBudget(kConsolidatedTexts, consolidated_, consolidatedNumber_, consolidatedStructure_, kConsolidatedControl,
               kConsolidatedStructureControl);
}

void CSelvanCEdt::ShowCnBdj() {
    ShowBudget(kControlTexts, control_, controlNumber_, controlStructure_, kControlBudgetControl,
               kControlStructureControl);
}

// The query writes straight into the two shown fields. The budget comes by reference, so showing
// can also change the caller's consolidated_ or control_: read those members after the call, not
// before.
void CSelvanCEdt::ShowBudget(const Statement& statement, int32_t& budget, FieldHolder& number,
                             FieldHolder& structureName, uint32_t numberControl, uint32_t nameControl) {
    LocFDLong record("pRcd");
    FldRef_SetLong(FldRef{&record}, budget);
    bool shown = false;
    if (budget != 0) {
        NamedQuery query(statement, {record.GetFD()}, {number.GetFD(), structureName.GetFD()});
        shown = query.Run() && query.Next();
    }
    if (!shown) {
        number.SetStr("");
        structureName.SetStr("");
        budget = 0;
    }
    Redraw(numberControl);
    Redraw(nameControl);
}

// A prepared list is reused until ResetSvCombo clears the flag. A failure leaves the flag false,
// so the next call starts over.
bool CSelvanCEdt::PrepareSvCombo() {
    if (listPrepared_) return true;
    // ResetSvCombo empties the rows but does not close the query, so an earlier run is closed
    // before the fields and parameters are bound again.
    list_.Close();
    list_.Fields().Add(listBudget_.GetFD()).Add(listCode_.GetFD()).Add(listNumber_.GetFD());
    list_.Params().Add(listStructure_.GetFD()).Add(listStart_.GetFD()).Add(listEnd_.GetFD());
    if (structureTemplate_ != 0) {
        TDateRec start, end;
        if (!CardPeriodRange(periodKind_, periodDate_, start, end)) return false;
        FldRef_SetLong(FldRef{&listStructure_}, structureTemplate_);
        FldRef_SetLong(FldRef{&listStart_}, start.GetDateNum());
        FldRef_SetLong(FldRef{&listEnd_}, end.GetDateNum());
        listPrepared_ =
            list_.Prepare(kCoveringBudgets.name, kCoveringBudgets.text, kListPrepareFlag) != 0 && list_.Execute() != 0;
    } else {
        // The work base takes its shape from the query's field list, so the indexing and
        // positioning below serve the empty list too.
        TableDescr shape;
        shape.fields = list_.Fields().Items();
        listPrepared_ =
            list_.AttachBase(&shape, kEmptyListBase) != 0 && rt::XCreate(list_.DataSet(), kWorkBaseMode) != 0;
    }
    if (!listPrepared_) return false;
    TableDescr* rows = list_.DataSet();
    rt::XDefineIndex(rows, kListIndex, "cBdjC_SvRcd");
    rt::XSetIndex(rows, kListIndex, VELTA_SOURCE_FILE, __LINE__);
    // The record number is the key of the index just set, so it goes into the bound field before
    // the lookup. The lookup's result is not used: a chosen budget that the list lacks still gives
    // true.
    if (consolidated_ != 0) {
        FldRef_SetLong(FldRef{&listBudget_}, consolidated_);
        rt::XGetKey(rows, VELTA_SOURCE_FILE, __LINE__);
    }
    return true;
}

void CSelvanCEdt::ResetSvCombo() {
    if (!listPrepared_) return;
    rt::XDeleteAll(list_.DataSet());
    listPrepared_ = false;
    listCode_.SetStr("");
    listNumber_.SetStr("");
    FldRef_SetLong(FldRef{&listBudget_}, 0);
    // The shown number goes with the forgotten budget.
    consolidated_ = 0;
    // With the number at 0, ShowBudget runs no query and just clears and redraws both texts.
    ShowCvBdj();
}

}  // namespace velta::budget
