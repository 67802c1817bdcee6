#include "bank_document_editor.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

namespace norgai = decl::norgai;

constexpr int kViewOnly = 2;

// The scripted edits of the payment, the last one's amount kept, in one savepoint; 0 after a note
// when the store refuses.
int LoadBankDoc(int32_t payment, int mode, norgai::BnkDocOpenRequest*) {
    if (mode == kViewOnly) return 1;
    Host& host = *Host::Current();
    storage::Connection& connection = host.tables().Catalogue().WorkConnection();
    try {
        connection.Begin();
        try {
            connection
                .Prepare(
                    "UPDATE BnkDocR SET BnkDoc_Sm = (SELECT BnkEdit_Sm FROM BnkDocEdit WHERE BnkEdit_Rcd = ?1 "
                    "ORDER BY bookmark DESC LIMIT 1) WHERE BnkDoc_Rcd = ?1 AND EXISTS "
                    "(SELECT 1 FROM BnkDocEdit WHERE BnkEdit_Rcd = ?1)")
                .Bind(1, int64_t{payment})
                .Run();
            connection.Prepare("DELETE FROM BnkDocEdit WHERE BnkEdit_Rcd = ?1").Bind(1, int64_t{payment}).Run();
        } catch (...) {
            connection.Rollback();
            throw;
        }
        if (connection.Commit()) return 1;
        host.transcript().Note("NORGAI f_LoadBankDoc_: commit failed");
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("NORGAI f_LoadBankDoc_: ") + error.what());
    }
    return 0;
}

// The next run's document counts as unsaved: the stand-in's editor saves every scripted edit anyway.
int SetBnkDocNeedSave(int) { return 1; }

// The stand-in's bank documents declare no template fields of their own: nothing to fill.
int FillBnkDocPrwFld() {
    Host::Current()->transcript().Note("NORGAI: bank document's template fields");
    return 1;
}

}  // namespace

void RegisterBankDocumentEditor(Host& host) {
    ProcedureTable& norgai = host.linker().HostModule("NORGAI");
    norgai.Add<norgai::f_LoadBankDoc_, &LoadBankDoc>();
    norgai.Add<norgai::f_SetBnkDocNeedSave_, &SetBnkDocNeedSave>();
    norgai.Add<norgai::f_FillBnkDocPrwFld_, &FillBnkDocPrwFld>();
}

}  // namespace velta::host
