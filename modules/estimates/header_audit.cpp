/*
 * Writes the audit records of a header form and keeps a flag so that an unchanged document is not
 * confirmed twice. Text, date and record are held as pointers, so the form's variables must
 * outlive this object.
 */
#include "header_audit.h"

#include "audit.h"
#include "velta/controls.h"
#include "velta/proc.h"
#include "velta/text.h"

namespace velta::estimates {

namespace {
constexpr int kCommandViewed = 8894;
constexpr int kCommandRefresh = 5502;
constexpr int kActionConfirmed = 31;
constexpr int kActionCloseRequest = 27;
constexpr int kActionViewed = 28;
constexpr int kActionEntered = 29;
constexpr int kEstimateDocumentType = 730;

}  // namespace

void HeaderAudit::Write(int action, int documentType) {
    obligations::WriteNamedAudit(action, documentType, text_, int{*date_}, *record_);
}

void HeaderAudit::Confirmed() {
    if (recorded_) return;
    Write(kActionConfirmed, kEstimateDocumentType);
    recorded_ = true;
}

bool HeaderAudit::OnEvent(int event, bool isNew, MeroBFrame* frame) {
    switch (event) {
        case kEventCloseRequest:
            // The flag stays clear after this write, so a second close request without a
            // confirmation writes another record. The document type passed here is 0, not the
            // estimate's 730.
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
