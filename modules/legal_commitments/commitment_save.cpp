// SaveUobDocument: a legal commitment from the editor into its tables, whole and at once, or only
// its descriptive columns once financial obligations rest on it.
#include <algorithm>
#include <cstring>

#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_header.h"
#include "commitment_routines.h"
#include "obligation_tables.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/norgai.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {

CommitmentEditor g_editor{};

namespace {

namespace ob = obligations;

rt::Proxy<decl::brisel::s_UF_TmpDisTmpBlk_> s_UF_TmpDisTmpBlk_;
rt::Proxy<decl::brisel::s_UF_SaveDatasetAbs_> s_UF_SaveDatasetAbs_;
rt::Proxy<decl::norgai::f_SaveFinAnl_> f_SaveFinAnl_;

// Cut to the column's width, as the stored record holds it.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
    const size_t length = strnlen(from, N - 1);
    std::copy_n(from, length, to);
    to[length] = '\0';
}

// The descriptive columns, rewritten on the stored record under its lock; the lines and sums stay
// as the financial obligations found them. True only once the record was rewritten.
bool RewriteDescription() {
    TableDescr* rubRec = &ob::g_rubRecTable;
    if (rt::XHasRecord(rubRec) == 0) return false;
    const int32_t id = ob::g_rubRec.rcd;
    if (maltorn::s_LockRecordAbsPrm_(rubRec, id, __FILE_NAME__, __LINE__) == 0) return false;
    rt::XSelectIndex(rubRec, 2);
    bool written = rt::XFastGetKey(rubRec, __FILE_NAME__, __LINE__) != 0;
    if (written) {
        const ob::CommitmentHeader& header = ob::g_commitmentHeader;
        ob::RubRecRecord& record = ob::g_rubRec;
        CopyText(record.dcCd, header.dcCd);
        record.dcDate = header.dcDate;
        CopyText(record.predm, header.predm);
        record.dtD = header.dtD;
        record.dtDBg = header.dtDBg;
        CopyText(record.other, header.other);
        record.cdDoc = ob::kCommitmentDocCode;
        written = rt::XUpdate(rubRec) != 0;
    }
    maltorn::s_UnlockRecordAbsPrm_(rubRec, id, __FILE_NAME__, __LINE__);
    return written;
}

// The commitment with its lines, user fields and analytic breakdown in one transaction, which a
// refusing script rolls back: a new commitment leaves no row, an existing one stays as stored.
bool SaveWhole() {
    TableDescr* rubRec = &ob::g_rubRecTable;
    rt::TableTransaction transaction(rubRec);
    if (!transaction.IsOpen()) return false;
    if (UobWriteRecord(g_editor.isNew, g_editor.distrErr != 0 ? uint32_t{kWriteErrorMark} : 0u) == 0) return false;
    const int32_t id = ob::g_rubRec.rcd;
    s_UF_TmpDisTmpBlk_();
    s_UF_SaveDatasetAbs_(0, rubRec, id);
    f_SaveFinAnl_(ob::kCommitmentDocCode, id, 0);
    ob::FillRubRecDocCard(g_script);
    const int goOn = UobDeleteScript(ob::kStageSave);
    g_script.Release();
    g_editor.changed |= kChangedDocument;
    return goOn != 0 && transaction.Commit() != 0;
}

bool Save() {
    if (g_editor.savedOnce != 0 && HasFinancialObligations(ob::g_rubRec.rcd)) return RewriteDescription();
    if (!SaveWhole()) return false;
    g_editor.changed = 0;
    g_editor.savedOnce = 1;
    g_editor.isNew = 0;
    return true;
}

}  // namespace

int SaveUobDocument() {
    if (g_editor.saving != 0) return 0;
    g_editor.saving = 1;
    const bool saved = Save();
    g_editor.saving = 0;
    return saved ? 1 : 0;
}

}  // namespace velta::savrel
