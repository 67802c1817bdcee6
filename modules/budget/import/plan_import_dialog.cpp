/*
 * Runs the form in which the user chooses a budget and an import mode, and returns both by value.
 * RunBdjImpDialog keeps the dialog on its stack while the form runs; OnEvent then receives each
 * event and hands it on to the filling of the lists, the binding of controls or the budget picker.
 * The mode travels through module-wide state, g_typImpCd and the first two g_moduleFields, while
 * the budget, journal and template are held by the dialog object. A failed list query leaves the
 * form usable with its defaults.
 */
#include "plan_import_dialog.h"

#include <cstring>

#include "Quilmar_statements.h"
#include "budget_picker.h"
#include "dictionaries.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

constexpr obligations::Statement kTemplates = sql::Named("BdjCmb");
constexpr obligations::Statement kModes = sql::Named("qwTypImp");

constexpr uint32_t kByCode = 2;
constexpr uint8_t kJournalProcess = 30;
constexpr int16_t kJournalDocCode = 527;
constexpr int32_t kModeListWidth = 4;

rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;

// Runs the statement into its result fields with its rows ordered by the key field (index 2); false
// when it cannot run.
bool RunPositioned(rt::TSimpleQuery& query, const char* keyField) {
    if (query.Execute() == 0) return false;
    TableDescr* rows = query.DataSet();
    // The index is defined only when the data set lacks it, because Seek runs the same query again
    // and comes back here.
    if (rt::XHasIndex(rows, kByCode) == 0) rt::XDefineIndex(rows, kByCode, keyField);
    rt::XSetIndex(rows, kByCode, __FILE_NAME__, __LINE__);
    return true;
}

void Prepare(rt::TSimpleQuery& query, const obligations::Statement& statement, std::initializer_list<MeroFD*> fields) {
    for (MeroFD* field : fields) query.Fields().Add(field);
    query.Prepare(statement.name, statement.text, 0);
}

}  // namespace

CTmplCombo::CTmplCombo() = default;

// The id goes into the key field's storage after the run and before XGetKey, which looks up the
// row by that field. The result tells only that the query ran: the outcome of the lookup is not
// examined, so an id without a row, such as the 0 passed on opening, still gives true.
bool CTmplCombo::Position(int32_t id) {
    if (!RunPositioned(query_, "sBdjStr_Rcd")) return false;
    *static_cast<int32_t*>(id_.Storage()) = id;
    rt::XGetKey(query_.DataSet(), __FILE_NAME__, __LINE__);
    return true;
}

uint8_t CTmplCombo::Open(int32_t id) {
    query_.Close();
    Prepare(query_, kTemplates, {id_.GetFD(), group_.GetFD(), code_.GetFD(), name_.GetFD()});
    if (query_.DataSet() == nullptr) return 1;
    return Position(id) ? 1 : 0;
}

uint8_t CTmplCombo::Seek(int32_t id) {
    // Only a list that was never prepared, or was closed, goes through Open; otherwise the
    // prepared query is rerun without adding its fields a second time.
    if (query_.DataSet() == nullptr || rt::XIsOpen(query_.DataSet()) == 0) return Open(id);
    return Position(id) ? 1 : 0;
}

int32_t CTmplCombo::CurId() const { return *static_cast<const int32_t*>(id_.Storage()); }

void AttachTmplCombo(CTmplCombo& combo, uint32_t codeControl, uint32_t /*nameControl*/, int32_t id) {
    // Seek comes first because it prepares the query on first use, and List() reads the data set
    // from that query.
    combo.Seek(id);
    const kavune::ComboDataSetList list{0, combo.List(), combo.CodeFD(), combo.NameFD(), nullptr};
    s_Cmb_AddItem_(0, codeControl, kavune::kComboDataSetKind, reinterpret_cast<const char*>(&list), nullptr, 0);
}

CBdjImp::CBdjImp() : MeroBFrame(kPlanImportForm, &rt::g_meroModule) {}

void CBdjImp::Open() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::porvek6::s_JR_ProcAdvCmb_> s_JR_ProcAdvCmb_;
    // The block carries the address of journal_, not its value; PickBudget later writes the picked
    // journal into that same variable.
    const decl::porvek6::JournalComboBlock journal{kJournalProcess, &kJournalDocCode, &journal_, 1};
    f_cmbAddUsrCombo_(kJournalCode, kJournalName, kavune::AsComboProc(s_JR_ProcAdvCmb_.Entry()), &journal,
                      static_cast<int>(sizeof journal));
    AttachTmplCombo(templates_, kTemplateCode, kTemplateName, 0);

    Prepare(modes_, kModes, {&g_moduleFields[0], &g_moduleFields[1]});
    // On this early return the mode combo gets no list and mode_ keeps its initial kUpdate.
    if (!RunPositioned(modes_, "TypImp_Cd")) return;
    mode_ = static_cast<int32_t>(PlanImportMode::kUpdate);
    // The starting mode, 2, is set in both places before the key lookup, since OnEvent later
    // copies g_typImpCd back into mode_.
    g_typImpCd = static_cast<uint8_t>(mode_);
    rt::XFastGetKey(modes_.DataSet(), __FILE_NAME__, __LINE__);
    const kavune::ComboDataSetList list{kModeListWidth, modes_.DataSet(), &g_moduleFields[0], &g_moduleFields[1],
                                        "Режим импорта"};
    s_Cmb_AddItem_(0, kModeCombo, kavune::kComboDataSetKind, reinterpret_cast<const char*>(&list), nullptr, 0);
    s_Cmb_ReadItem_(0);
}

void CBdjImp::Bind() {
    if (rt::g_meroWindow == nullptr) return;
    const std::pair<uint32_t, MeroFD*> bindings[] = {
        {kJournalCode, journalCode_.GetFD()}, {kJournalName, journalName_.GetFD()},
        {kTemplateCode, templates_.CodeFD()}, {kTemplateName, templateName_.GetFD()},
        {kBudgetCode, budgetCode_.GetFD()},   {kBudgetName, budgetName_.GetFD()},
        {kModeCombo, &g_moduleFields[1]}};
    for (const auto& [control, field] : bindings) rt::g_meroWindow->BindControl(this, control, field);
}

void CBdjImp::PickBudget() {
    CSelvanCWDiction picker;
    picker.SetGridKey(0);
    // Leaving the picker without a choice keeps the budget, journal and template picked before.
    if (!picker.Select()) return;
    // budget_ is assigned nowhere else, so a change in the budget code control alone does not
    // alter the budget that is returned.
    budget_ = picker.Budget();
    *static_cast<int32_t*>(budgetCode_.Storage()) = budget_;
    budgetName_.SetStr(picker.Text().c_str());
    journal_ = picker.Journal();
    // The list must be moved to the budget's template before the next line copies the name out of
    // its field.
    templates_.Seek(picker.Structure());
    templateName_.SetStr(static_cast<const char*>(templates_.NameFD()->storage));
    s_Cmb_ReadItem_(0);
    rt::XRefreshForm(this);
}

int CBdjImp::OnEvent(int event, intptr_t argument) {
    constexpr int kLookup = kavune::kComboSelect;
    switch (event) {
        case kEventOpened:
            Open();
            return 0;
        case kEventClosing:
            modes_.Close();
            return 0;
        case kEventBind:
            Bind();
            return 0;
        case kEventOk:
            // Zero stands for no budget, and the importer takes it as a cancelled dialog, so OK is
            // refused here: returning without XEndForm leaves the form running.
            if (budget_ == 0) {
                rt::XMessBoxStr("Ошибка.", "%s", 0, 0, "Не выбран бюджет.");
                if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, kBudgetCode, __FILE_NAME__, __LINE__);
                return 1;
            }
            rt::XEndForm(kEventOk);
            return 1;
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            return 1;
        case kEventFieldChanged:
        case kLookup:
            if (argument == kModeCombo) {
                mode_ = g_typImpCd;
                return 1;
            }
            // Only a lookup opens the picker; a plain change of these fields falls through to 0.
            if (event == kLookup && (argument == kBudgetName || argument == kBudgetCode)) {
                PickBudget();
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

PlanImportChoice RunBdjImpDialog() {
    CBdjImp dialog;
    const CFormCallback callback(&dialog);
    // Any ending other than OK gives the default choice, budget 0 with kUpdate, and
    // ImportBdjPlanSums then imports nothing.
    if (rt::XRunFormEx(&dialog, &callback, &rt::g_meroModule) != kEventOk) return {};
    return {dialog.Budget(), dialog.Mode()};
}

}  // namespace velta::budget
