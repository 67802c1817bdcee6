#include "form_lifecycle.h"

#include "analytics_page.h"
#include "editor_state.h"
#include "form.h"
#include "kekv_prefill.h"
#include "obligation_tables.h"
#include "publication_ban.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace q = decl::quentar;

// While the form is open the legal commitment is the one record of this set on the server.
constexpr uint32_t kCommitmentMarks = 3805;

rt::Proxy<q::s_MarkRecordAbs_> s_MarkRecordAbs_;
rt::Proxy<q::s_PutMarkedRecordsToServer_> s_PutMarkedRecordsToServer_;
rt::Proxy<q::s_DeleteMarkedRecordsFromServer_> s_DeleteMarkedRecordsFromServer_;
rt::Proxy<q::s_ClearMarks_> s_ClearMarks_;

void UnmarkCommitment() {
    s_DeleteMarkedRecordsFromServer_(kCommitmentMarks);
    s_ClearMarks_(kCommitmentMarks);
}

void MarkCommitment() {
    UnmarkCommitment();
    const int32_t commitment = ob::g_rubFin.recRcd;
    s_MarkRecordAbs_(kCommitmentMarks, commitment, commitment, 1);
    s_PutMarkedRecordsToServer_(kCommitmentMarks);
}

}  // namespace

void OpenRfoForm() {
    FocusControl(ObligationForm(), kNumberControl);
    EnableRfoPublicationBan();
    PrefillRfoKekvLines();
    MarkCommitment();
}

void CloseRfoForm() {
    ReleaseRfoAnlEngine();
    g_editor.editPosted = 0;
    UnmarkCommitment();
}

}  // namespace velta::brasko
