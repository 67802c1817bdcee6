/*
 * Holds one editing session from InitDoc to TermDoc and runs the document's callback and form in
 * between. ProcessDoc goes through the phases that come before the form and then runs the form.
 * Its events return through FormEvent, where the document's handler comes first and OnFormEvent
 * supplies the default saving and closing. Whether the document was saved is passed back through
 * the flag the caller gave to InitDoc.
 */
#include "document_service.h"

#include <cstdarg>

#include "core/host.h"
#include "core/linker.h"
#include "kavune/form_dictionary.h"
#include "maltorn/boxes.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace q = decl::quentar;

constexpr const char* kSaveQuestionTitle = "Внимание";
constexpr const char* kSaveQuestion = "Сохранить изменения?";

DocumentService& Current() { return Host::Current()->documents(); }

// The names serve only the transcript; a value outside the listed phases gives "?".
const char* PhaseName(q::DocPhase phase) {
    switch (phase) {
    case q::kPhaseLocate: return "locate";
    case q::kPhaseLoad: return "load";
    case q::kPhaseSave: return "save";
    case q::kPhaseDelete: return "delete";
    case q::kPhaseCopy: return "copy";
    case q::kPhaseAfterSave: return "after-save";
    case q::kPhaseValidate: return "validate";
    }
    return "?";
}

int Ask(const char* title, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int answer = Boxes::QueryBoxStr(title, format, 0, 0, args);
    va_end(args);
    return answer;
}

}  // namespace

DocumentService::DocumentService(Host& host) : host_(host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<q::s_InitDoc_, &DocumentService::InitDoc>();
    quentar.Add<q::s_ProcessDoc_, &DocumentService::ProcessDoc>();
    quentar.Add<q::s_TermDoc_, &DocumentService::TermDoc>();
}

int DocumentService::InitDoc(q::DocRequest* request, int* saved, q::DocCallback callback, MeroBFrame* frame,
                             FormHandler handler, uint32_t record, TableDescr* const*) {
    DocumentService& self = Current();
    // A second call while a session is open is refused before anything is written, so the open
    // session and its flag stay as they were.
    if (self.session_) {
        self.host_.transcript().Note("a document editor is already open");
        return 0;
    }
    if (request == nullptr || callback == nullptr) return 0;
    if (saved != nullptr) *saved = 0;
    // The request is copied, but saved and frame are kept as pointers and must stay valid while
    // the session uses them. The flag was set to 0 above, so an old value cannot pass for a save.
    self.session_ = Session{*request, saved, callback, frame, handler, record};
    return 1;
}

int DocumentService::ProcessDoc() { return Current().session_ ? Current().Process() : 0; }

int DocumentService::TermDoc() {
    DocumentService& self = Current();
    if (!self.session_) return 0;
    self.session_.reset();
    return 1;
}

// A nonzero answer means go on, and zero stops the sequence in the callers that check it.
bool DocumentService::Phase(q::DocPhase phase) {
    const int answer = session_->callback(phase, session_->record);
    host_.transcript().Note(std::string("document: ") + PhaseName(phase) + " -> " + std::to_string(answer));
    return answer != 0;
}

// The phases depend on the mode: a new document goes straight to load, a copy runs locate, copy
// and load, and a deletion runs locate and delete without showing a form. The first refusal ends
// the call with 0.
int DocumentService::Process() {
    const int32_t mode = session_->request.mode;
    if (mode != q::kDocNew && !Phase(q::kPhaseLocate)) return 0;
    if (mode == q::kDocDelete) {
        if (!Phase(q::kPhaseDelete)) return 0;
        SetSaved();
        return 1;
    }
    if (mode == q::kDocCopy && !Phase(q::kPhaseCopy)) return 0;
    if (!Phase(q::kPhaseLoad)) return 0;
    const CFormCallback callback(&DocumentService::FormEvent);
    host_.windows().RunForm(session_->frame, &callback, session_->frame ? session_->frame->module : nullptr);
    // The answer comes from the caller's flag, which SetSaved sets, and not from the way the form
    // ended.
    return session_->saved != nullptr && *session_->saved != 0 ? 1 : 0;
}

int DocumentService::FormEvent(int event, intptr_t argument) {
    DocumentService& self = Current();
    if (!self.session_) return 0;
    // A nonzero answer from the handler replaces the default treatment. If it answers a field
    // change that way, the session is not marked as modified and Esc closes without a question.
    if (self.session_->handler != nullptr) {
        const int answer = self.session_->handler(event, argument);
        if (answer != 0) return answer;
    }
    self.OnFormEvent(event);
    return 0;
}

void DocumentService::OnFormEvent(int event) {
    const bool editable = session_->request.mode != q::kDocView;
    if (event == kEventFieldChanged) session_->modified = true;
    if (event == kEventOk) {
        if (editable) return SaveAndClose();
        // In view mode OK has nothing to save, so the form ends as if cancelled.
        return host_.windows().EndForm(kEventCancel);
    }
    if (event != kEventEsc) return;
    // The question is asked only when there are changes that could be lost.
    if (!editable || !session_->modified) return host_.windows().EndForm(kEventCancel);
    const std::string question = host_.formDictionary().Translate(kSaveQuestion);
    const std::string title = host_.formDictionary().Translate(kSaveQuestionTitle);
    switch (Ask(title.c_str(), question.c_str())) {
    case kEventOk: return SaveAndClose();
    case kEventNo: return host_.windows().EndForm(kEventCancel);
    default: return;  // cancel: the editor stays open
    }
}

// If validate or save refuses, the form stays open and the session remains modified, so the user
// can correct the input and try again.
void DocumentService::SaveAndClose() {
    if (!Phase(q::kPhaseValidate) || !Phase(q::kPhaseSave)) return;
    SetSaved();
    // The document is already saved at this point, so the answer of this phase is only logged and
    // cannot keep the form open.
    Phase(q::kPhaseAfterSave);
    host_.windows().EndForm(kEventOk);
}

void DocumentService::SetSaved() {
    if (session_->saved != nullptr) *session_->saved = 1;
}

}  // namespace velta::host
