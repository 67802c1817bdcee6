#include "header_audit.h"

#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/proc.h"
#include "velta/text.h"

namespace velta::estimates {

namespace {

rt::Proxy<decl::kavune::s_CreatePrtLevel1_> s_CreatePrtLevel1_;

constexpr int kEventCloseRequest = 60445;
constexpr int kCommandViewed = 8894;
constexpr int kCommandRefresh = 5502;
constexpr int kActionConfirmed = 31;
constexpr int kActionCloseRequest = 27;
constexpr int kActionViewed = 28;
constexpr int kActionEntered = 29;
constexpr int kEstimateDocumentType = 730;
constexpr size_t kTextBytes = 1100;

}  // namespace

void HeaderAudit::Write(int action, int documentType) {
    char text[kTextBytes] = {};
    rt::XSPrintf(text, sizeof text, "%s от %v", text_, int{*date_});
    s_CreatePrtLevel1_(action, 0, documentType, text, *record_, 0);
}

void HeaderAudit::Confirmed() {
    if (recorded_) return;
    Write(kActionConfirmed, kEstimateDocumentType);
    recorded_ = true;
}

bool HeaderAudit::OnEvent(int event, bool isNew, MeroBFrame* frame) {
    switch (event) {
        case kEventCloseRequest:
            if (!isNew && !recorded_) Write(kActionCloseRequest, 0);
            return true;
        case kCommandViewed:
            Write(isNew ? kActionEntered : kActionViewed, kEstimateDocumentType);
            return true;
        case kCommandRefresh:
            rt::XRefreshForm(frame);
            return true;
        default:
            return false;
    }
}

}  // namespace velta::estimates
