#include "form_scripts.h"

#include "commitment_editor.h"
#include "commitment_header.h"
#include "document_card.h"
#include "document_form.h"
#include "velta/controls.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr uint8_t kChangeFlag = 1;

}  // namespace

bool RunUobOpeningScript() {
    uint8_t refuse = 0;
    RunUobPreTrScript(&refuse, kChangeFlag, ob::kStageOpen);
    if (refuse != 0) return false;
    g_editor.changed |= kChangedDocument;
    return true;
}

int EndUobHeaderChange(uint32_t control) {
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    uint8_t refuse = 0;
    h.dcDateTmp = h.dcDate;
    // The option byte carries the control: its low byte, which tells the header's controls apart.
    RunUobPreTrScript(&refuse, static_cast<uint8_t>(control), ob::kStageFieldChanged);
    h.dcDate = h.dcDateTmp;
    if (refuse != 0) return 1;
    rt::XRefreshForm(CommitmentForm());
    return 0;
}

}  // namespace velta::savrel
