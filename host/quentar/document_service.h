// QUENTAR's document service: one editor at a time. s_InitDoc_ opens a session, s_ProcessDoc_
// drives the document callback through the phase protocol of docs/document-service.md around the
// document's form, s_TermDoc_ closes the session.
#pragma once

#include <optional>

#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class DocumentService {
public:
    explicit DocumentService(Host& host);

    static int InitDoc(decl::quentar::DocRequest* request, int* saved, decl::quentar::DocCallback callback,
                       MeroBFrame* frame, FormHandler handler, uint32_t record, TableDescr* const* tables);
    static int ProcessDoc();
    static int TermDoc();

private:
    struct Session {
        decl::quentar::DocRequest request;
        int* saved;
        decl::quentar::DocCallback callback;
        MeroBFrame* frame;
        FormHandler handler;
        uint32_t record;
        bool modified = false;
    };

    static int FormEvent(int event, intptr_t argument);
    // Runs one phase of the callback; true when it went on.
    bool Phase(decl::quentar::DocPhase phase);
    int Process();
    void OnFormEvent(int event);
    // Validate, save, after-save; the form ends only when the document was saved.
    void SaveAndClose();
    void SetSaved();

    Host& host_;
    std::optional<Session> session_;
};

}  // namespace velta::host
