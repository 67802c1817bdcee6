/*
 * Reacts to changes of the base document in the obligation form by editing the shared record
 * buffer g_rubFin and redrawing the controls that show it. A reset zeroes both dates, which is
 * what lets the next proposal fill the registration date again.
 */
#include "base_document.h"

#include "form.h"
#include "kekv_breakdown.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/controls.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr uint32_t kRegistrationDateControl = 0x6000123;

}  // namespace

void ResetRfoBaseDocument() {
    ob::RubFinRecord& f = ob::g_rubFin;
    f.regNum[0] = '\0';
    f.dcRcd = 0;
    f.regDat = 0;
    f.rgDocDt = 0;
    for (uint32_t control : {kBaseDocumentControl, kBaseDetailsControl, kRegistrationDateControl})
        rt::XRedrawCtl(nullptr, control);
}

void TakeRfoBaseDocument() {
    TakeBaseDocumentSum();
    rt::XRedrawCtl(nullptr, kBaseDetailsControl);
    ProposeRfoRegistrationDate();
}

void ProposeRfoRegistrationDate() {
    ob::RubFinRecord& f = ob::g_rubFin;
    // A date already present is kept, so picking another document does not overwrite it.
    if (f.rgDocDt != 0) return;
    f.rgDocDt = f.regDat;
    rt::XRedrawCtl(nullptr, kRegistrationDateControl);
}

}  // namespace velta::brasko
