// QUENTAR's document service. s_InitDoc_ opens a document on top of those already open,
// s_ProcessDoc_ drives the top document's callback through the phase protocol of
// docs/document-service.md around its form, s_TermDoc_ closes it. A document opened while another
// one's form runs nests inside it and touches nothing of the outer one.
#pragma once

#include <deque>

#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class DocumentService {
public:
    explicit DocumentService(Host& host);

    static int InitDoc(decl::quentar::DocRequest* request, int* saved, decl::quentar::DocCallback callback,
                       MeroBFrame* frame, FormHandler handler, uint32_t record, MeroFD* callerKey, TableDescr* data,
                       TableDescr* own);
    static int ProcessDoc();
    static int TermDoc();
    static int DocCurSave();
    static int DocLocalizator(int32_t record, int kind, void* storage);

private:
    struct Session {
        const decl::quentar::DocRequest* block;  // the caller's block: one session per block
        decl::quentar::DocRequest request;
        int* saved;
        decl::quentar::DocCallback callback;
        MeroBFrame* frame;
        FormHandler handler;
        uint32_t record;
        MeroFD* callerKey;
        TableDescr* data;
        TableDescr* own;
        size_t depth;  // 1 for the outermost
        bool modified = false;
        bool running = false;  // its form is open
    };

    static int FormEvent(int event, intptr_t argument);
    // The document whose form receives events now: the innermost one with its form open.
    Session* Running();
    // Runs one phase of the document's callback; true when it went on.
    bool Phase(const Session& session, decl::quentar::DocPhase phase);
    int Process(Session& session);
    void OnFormEvent(Session& session, int event);
    // Validate, save, after-save; the form ends only when the document was saved.
    void SaveAndClose(Session& session);
    static void SetSaved(Session& session);

    Host& host_;
    // Open documents, innermost last; a deque keeps the outer ones in place while inner ones come and go.
    std::deque<Session> sessions_;
};

}  // namespace velta::host
