/*
 * Shows the current view in the window's caption and fills the combo from which the user picks
 * another. AttachViewCombo decides which views are offered and registers ViewComboProc, which
 * queries them when the combo asks for its items. The views are remembered in g_offered in item
 * order, and PickedView uses that list to turn the picked item back into a view.
 */
#include "estimate_detail_view.h"

#include <vector>

#include "named_query.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/records.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr uint8_t kManagerView = 2;
constexpr size_t kCaptionChars = 50;

struct ViewComboBlock {
    int32_t planViews;    // the initial estimate and the estimate with changes
    int32_t managerView;  // the estimate from the fund manager
};

// The views in the order of the combo's items.
std::vector<int32_t> g_offered;

bool Ukrainian() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Language 1 gets the Russian texts, as does a missing system information; other languages get
    // the Ukrainian ones.
    return info != nullptr && info->language != 1;
}

int ViewComboProc(int message, uint32_t codeControl, uint32_t, ViewComboBlock* block) {
    if (message != kavune::kComboSelect || block == nullptr) return 0;
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    char caption[TextBytes(kCaptionChars)] = {};
    int32_t view = 0;
    MeroFD planViews = DataField("pPlanViews", &block->planViews, kTypeInt32);
    MeroFD managerView = DataField("pManagerView", &block->managerView, kTypeInt32);
    MeroFD captionField = DataField("sKshDet_Combo", caption, kTypeText, kCaptionChars);
    MeroFD viewField = DataField("IdRcd", &view, kTypeInt32);
    obligations::NamedQuery query(Ukrainian() ? sql::kViewsUkrainian : sql::kViews, {&planViews, &managerView},
                                  {&captionField, &viewField});
    // Cleared before the query, so that a failure leaves no views of an earlier fill behind.
    g_offered.clear();
    if (!query.Run()) return 0;
    while (query.Next()) {
        // The view and its caption are added in the same step, which keeps the list's positions
        // equal to the combo's.
        g_offered.push_back(view);
        s_Cmb_AddItem_(0, codeControl, 0, caption, nullptr, 0);
    }
    return 0;
}

}  // namespace

void ShowViewCaption(MeroBFrame* frame, uint8_t view) {
    static const char* const kRussian[] = {"Первоначальная смета", "Смета с изменениями",
                                           "Смета от распорядителя средств"};
    static const char* const kUkrainian[] = {"Початковий кошторис", "Кошторис зі змінами",
                                             "Кошторис від прозпорядника коштів"};
    // An unknown view leaves the caption as it is and keeps the index inside the arrays.
    if (view > kManagerView) return;
    rt::XSetCaption(frame, (Ukrainian() ? kUkrainian : kRussian)[view]);
}

void AttachViewCombo(const ViewChoice& choice) {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    // Static because the combo is given its address and hands it to ViewComboProc after this
    // function has returned.
    static ViewComboBlock block;
    const bool all = choice.owner && choice.multiSite;
    const bool managerOnly = !all && choice.view == kManagerView && choice.central;
    // The estimate's own site in multi-site mode gives {1, 1}, view 2 under central management
    // gives {0, 1}, and other cases give {1, 0}.
    block = {managerOnly ? 0 : 1, all || managerOnly ? 1 : 0};
    g_offered.clear();
    f_cmbAddUsrCombo_(kViewCombo, 0, kavune::AsComboProc(&ViewComboProc), &block, static_cast<int>(sizeof block));
}

int PickedView() {
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    const int item = s_Cmb_ReadItemID_(kViewCombo, 0);
    // The item's position is not the view: when only one view is offered, item 0 stands for that
    // view, whatever its number.
    return item >= 0 && static_cast<size_t>(item) < g_offered.size() ? g_offered[static_cast<size_t>(item)] : -1;
}

}  // namespace velta::estimates
