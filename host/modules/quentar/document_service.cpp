/*
 * Runs documents as a stack of sessions, so that one can be opened while the form of another is
 * running. InitDoc pushes a session, ProcessDoc runs the top one and TermDoc pops it. Processing
 * asks the module's callback phase by phase and then runs the form, whose events come back through
 * FormEvent to the innermost running session. Saving sets the caller's saved flag, and that flag
 * decides the result once the form has returned.
 */
#include "document_service.h"

#include <cstdarg>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "kavune/form_dictionary.h"
#include "maltorn/boxes.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

constexpr const char* kSaveQuestionTitle = "Внимание";
constexpr const char* kSaveQuestion = "Сохранить изменения?";

DocumentService& Current() { return Host::Current()->documents(); }

const char* PhaseName(quentar::DocPhase phase) {
    switch (phase) {
        case quentar::kPhaseLocate:
            return "locate";
        case quentar::kPhaseLoad:
            return "load";
        case quentar::kPhaseSave:
            return "save";
        case quentar::kPhaseDelete:
            return "delete";
        case quentar::kPhaseCopy:
            return "copy";
        case quentar::kPhasePrepare:
            return "prepare";
        case quentar::kPhaseDiscard:
            return "discard";
        case quentar::kPhaseAfterSave:
            return "after-save";
        case quentar::kPhaseValidate:
            return "validate";
        case quentar::kPhaseFollow:
            return "follow";
    }
    // Reached by a value outside the listed phases, which still gets a readable log line.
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
    quentar.Add<quentar::s_InitDoc_, &DocumentService::InitDoc>();
    quentar.Add<quentar::s_ProcessDoc_, &DocumentService::ProcessDoc>();
    quentar.Add<quentar::s_TermDoc_, &DocumentService::TermDoc>();
    quentar.Add<quentar::s_DocCurSave_, &DocumentService::DocCurSave>();
    quentar.Add<quentar::s_DocLocalizator_, &DocumentService::DocLocalizator>();
}

int DocumentService::DocLocalizator(int32_t record, int kind, void* storage) {
    // Kind 2 is the only one answered, and its storage must have room for 32 bits. A record of 0
    // is still written, but answers 0.
    if (kind != 2 || storage == nullptr) return 0;
    *static_cast<int32_t*>(storage) = record;
    return record != 0 ? 1 : 0;
}

int DocumentService::InitDoc(quentar::DocRequest* request, int* saved, quentar::DocCallback callback, MeroBFrame* frame,
                             FormHandler handler, uint32_t record, MeroFD* callerKey, TableDescr* data,
                             TableDescr* own) {
    DocumentService& self = Current();
    if (request == nullptr || callback == nullptr) return 0;
    // A second session on one block would run the module's one document twice over.
    for (const Session& open : self.sessions_) {
        if (open.block != request) continue;
        self.host_.transcript().Note("the document is already open");
        return 0;
    }
    // Cleared only after the check for an open block, so a refused second call does not wipe the
    // flag of the session that is still running.
    if (saved != nullptr) *saved = 0;
    // The block's address is kept to recognise the same document again, and its contents are
    // copied so that later changes by the caller do not alter the mode. The depth counts this
    // session too: the first one gets 1.
    self.sessions_.push_back(Session{request, *request, saved, callback, frame, handler, record, callerKey, data, own,
                                     self.sessions_.size() + 1});
    return 1;
}

int DocumentService::ProcessDoc() {
    DocumentService& self = Current();
    if (self.sessions_.empty()) return 0;
    Session& session = self.sessions_.back();
    // Stops a call made from the form itself from running the same session again. A document
    // opened from that form needs its own InitDoc first, which puts a session that is not running
    // on top.
    if (session.running) {
        self.host_.transcript().Note("the document is being processed already");
        return 0;
    }
    return self.Process(session);
}

int DocumentService::TermDoc() {
    DocumentService& self = Current();
    if (self.sessions_.empty()) return 0;
    // Its form still runs and reads the session when it returns.
    if (self.sessions_.back().running) {
        self.host_.transcript().Note("the document's form is still open");
        return 0;
    }
    self.sessions_.pop_back();
    return 1;
}

// The form stays open: a command saves the document before it works on the stored one.
int DocumentService::DocCurSave() {
    DocumentService& self = Current();
    // Looks for the running session instead of the top one, since a session may have been pushed
    // without being processed yet.
    Session* session = self.Running();
    if (session == nullptr) return 0;
    if (session->request.mode == quentar::kDocView) return 1;
    if (!self.Phase(*session, quentar::kPhaseValidate) || !self.Phase(*session, quentar::kPhaseSave)) return 0;
    SetSaved(*session);
    // A later Esc then closes the form without a question, until another field changes.
    session->modified = false;
    return 1;
}

// Any nonzero answer lets the document go on. The second open document, loaded with answer 1, is
// logged as "document 2: load -> 1"; the outermost one goes without a number.
bool DocumentService::Phase(const Session& session, quentar::DocPhase phase) {
    const int answer = session.callback(phase, session.record);
    const std::string document = session.depth == 1 ? "document: " : "document " + std::to_string(session.depth) + ": ";
    const std::string text = document + PhaseName(phase) + " -> " + std::to_string(answer);
    // The story tells what the stored document became, and every phase refused.
    const bool told = answer == 0 || phase == quentar::kPhaseSave || phase == quentar::kPhaseDelete ||
                      phase == quentar::kPhaseCopy || phase == quentar::kPhaseDiscard;
    if (told)
        host_.transcript().Note(text);
    else
        host_.transcript().Detail(text);
    return answer != 0;
}

// The mode decides the phases before the form. A new document starts at prepare and load; a
// deletion is located, deleted and finished without a form; a copy is located, copied, prepared
// and loaded; other modes are located, prepared and loaded. A refused phase ends the run with 0,
// except for copy.
int DocumentService::Process(Session& session) {
    const int32_t mode = session.request.mode;
    // Shown in the caller's data set: the document follows the caller's current record first.
    const bool follows = session.own != nullptr && session.data != nullptr && session.callerKey != nullptr;
    if (follows && mode != quentar::kDocNew && mode != quentar::kDocDelete && !Phase(session, quentar::kPhaseFollow))
        return 0;
    if (mode != quentar::kDocNew && !Phase(session, quentar::kPhaseLocate)) return 0;
    if (mode == quentar::kDocDelete) {
        if (!Phase(session, quentar::kPhaseDelete)) return 0;
        SetSaved(session);
        return 1;
    }
    // A module may decline to start a copy of its own; the copy runs all the same.
    if (mode == quentar::kDocCopy) Phase(session, quentar::kPhaseCopy);
    if (!Phase(session, quentar::kPhasePrepare) || !Phase(session, quentar::kPhaseLoad)) return 0;
    const CFormCallback callback(&DocumentService::FormEvent);
    // Running finds a session by this mark, so it must be set while the form works; otherwise
    // FormEvent would drop the events and DocCurSave would refuse.
    session.running = true;
    host_.windows().RunForm(session.frame, &callback, session.frame ? session.frame->module : nullptr);
    session.running = false;
    // The flag counts, not the way the form was closed: a document saved by DocCurSave and then
    // left with Esc still answers 1 and is not discarded.
    const bool saved = session.saved != nullptr && *session.saved != 0;
    if (!saved) Phase(session, quentar::kPhaseDiscard);
    return saved ? 1 : 0;
}

DocumentService::Session* DocumentService::Running() {
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
        if (it->running) return &*it;
    return nullptr;
}

int DocumentService::FormEvent(int event, intptr_t argument) {
    DocumentService& self = Current();
    Session* session = self.Running();
    if (session == nullptr) return 0;
    // The module's handler comes first, and a nonzero answer consumes the event. A field change
    // consumed this way does not mark the session as modified.
    if (session->handler != nullptr) {
        const int answer = session->handler(event, argument);
        if (answer != 0) return answer;
    }
    self.OnFormEvent(*session, event);
    return 0;
}

void DocumentService::OnFormEvent(Session& session, int event) {
    const bool editable = session.request.mode != quentar::kDocView;
    if (event == kEventFieldChanged) session.modified = true;
    if (event == kEventOk) {
        // OK in a viewed document closes the form as a cancel, so no validation or save phase is
        // sent.
        if (editable) return SaveAndClose(session);
        return host_.windows().EndForm(kEventCancel);
    }
    if (event != kEventEsc) return;
    if (!editable || !session.modified) return host_.windows().EndForm(kEventCancel);
    const std::string question = host_.formDictionary().Translate(kSaveQuestion);
    const std::string title = host_.formDictionary().Translate(kSaveQuestionTitle);
    switch (Ask(title.c_str(), question.c_str())) {
        case kEventOk:
            return SaveAndClose(session);
        case kEventNo:
            return host_.windows().EndForm(kEventCancel);
        default:
            return;  // cancel: the editor stays open
    }
}

void DocumentService::SaveAndClose(Session& session) {
    // Returning without EndForm keeps the form open after a refusal, so the user can correct the
    // document and try again.
    if (!Phase(session, quentar::kPhaseValidate) || !Phase(session, quentar::kPhaseSave)) return;
    SetSaved(session);
    // The answer is ignored because the document is already stored; a refusal is only noted, and
    // the form closes as saved.
    Phase(session, quentar::kPhaseAfterSave);
    host_.windows().EndForm(kEventOk);
}

void DocumentService::SetSaved(Session& session) {
    if (session.saved != nullptr) *session.saved = 1;
}

}  // namespace velta::host
