/*
 * Compares the stored closed flag with the number of listed obligations and, on a difference,
 * rewrites the record under a lock before working out again whether the form may be edited.
 */
#include "closed_flag.h"

#include "commitment_card.h"

#include "document_form.h"
#include "document_run.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "velta/abi/procs/peldor.h"
#include "velta/controls.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {

namespace ob = obligations;

int SyncUobClosedFlag() {
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    ob::RubRecRecord& record = ob::g_rubRec;
    const int8_t closed = UobFinListCount() != 0 ? 1 : 0;
    // An unchanged flag returns here, leaving g_run.editable and the form untouched.
    if (record.flgCls == closed) return 1;
    TableDescr* rubRec = &ob::g_rubRecTable;
    if (maltorn::s_LockRecordPrm_(rubRec, __FILE_NAME__, __LINE__) == 0) return 1;
    record.flgCls = closed;
    record.cdDoc = ob::kCommitmentDocCode;
    rt::XUpdate(rubRec);
    maltorn::s_UnlockRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
    // Clearing the flag is not enough to allow editing: f_Entry_GetDocStt_ must also answer 0 for
    // the document.
    g_run.editable = record.flgCls == 0 && f_Entry_GetDocStt_(record.cdDoc, record.rcd, 0) == 0 ? 1 : 0;
    rt::XRefreshForm(CommitmentForm());
    return 1;
}

}  // namespace velta::savrel
