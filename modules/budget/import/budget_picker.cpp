#include "budget_picker.h"

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kBudgetList = sql::Named("qwSelvanCList");

MeroFD* BudgetField(const char* name) { return obligations::FieldOf(g_bdjTable, name); }

}  // namespace

CSelvanCWDiction::CSelvanCWDiction() : MeroBFrame(kBudgetPickerForm, &rt::g_meroModule) {}

int32_t CSelvanCWDiction::SetGridKey(int32_t key) {
    const int32_t previous = gridKey_;
    gridKey_ = key;
    return previous;
}

bool CSelvanCWDiction::TakeCurrentRow() {
    if (list_ == nullptr || rt::XHasRecord(list_) == 0) return false;
    budget_ = g_bdj.rcd;
    structure_ = g_bdj.strRcd;
    journal_ = g_bdj.jrn;
    std::string number = g_bdj.nmr;
    std::string structureName = g_bdjStr.nm;
    text_ = std::string(rt::XStrTrim(number.data())) + "." + rt::XStrTrim(structureName.data());
    return true;
}

int CSelvanCWDiction::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventOpened:
            rt::XBindGrid(this, kBudgetGrid, list_);
            return 0;
        case kEventOk:
            if (TakeCurrentRow()) rt::XEndForm(kEventOk);
            return 1;
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            return 1;
        default:
            return 0;
    }
}

bool CSelvanCWDiction::Select() {
    obligations::NamedQuery budgets(kBudgetList, {},
                                    {BudgetField("Bdj_Rcd"), BudgetField("BdjStr_Rcd"), BudgetField("Bdj_Jrn"),
                                     BudgetField("Bdj_Nmr"), obligations::FieldOf(g_bdjStrTable, "BdjStr_Nm")});
    if (!budgets.Run()) return false;
    list_ = budgets.DataSet();
    const CFormCallback callback(this);
    const bool chosen = rt::XRunFormEx(this, &callback, &rt::g_meroModule) == kEventOk;
    list_ = nullptr;
    return chosen;
}

}  // namespace velta::budget
