#include "analytics_type_dialog.h"

#include "dictionaries.h"
#include "table_definition.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"

namespace velta::savrel {
namespace {

constexpr uint32_t kChoiceControl = 0x6000001;

rt::FormFrame<> g_dialog("FIN\\wFAnlPrp");
uint8_t g_kept = 0;  // the choice as the dialog found it
// The dialog edits this module's own choice, whichever module's dictionary has a field of its name.
MeroFD g_choice = obligations::StoredField("sRubNstRdAnlL", nullptr, &g_working.localAnalyticsType, obligations::kByte);

}  // namespace

void RunUobAnalyticsTypeDialog() {
    const CFormCallback callback(UobAnalyticsTypeDlgProc);
    rt::XRunForm(&g_dialog, &callback, &rt::g_meroModule);
}

int UobAnalyticsTypeDlgProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened:
            g_kept = g_working.localAnalyticsType;
            if (rt::g_meroWindow != nullptr) rt::g_meroWindow->BindControl(&g_dialog, kChoiceControl, &g_choice);
            return 0;
        case kEventEnterAlt:
        case kEventEnter:
        case kEventOk:
            rt::XEndForm(kEventOk);
            return 0;
        case kEventEsc:
        case kEventCancel:
            g_working.localAnalyticsType = g_kept;
            rt::XEndForm(kEventCancel);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::savrel
