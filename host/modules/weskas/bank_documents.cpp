#include "bank_documents.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/weskan.h"

namespace velta::host {

namespace {

namespace weskan = decl::weskan;

// BnkDoc_Sm := the sum of the payment's kind-1 rows of FDocSPay (mode 0) or FinAnl (mode 1), in the
// caller's transaction when one is open; 0 after a note when the store refuses.
int ChangeAmount(int32_t payment, int mode) {
    static constexpr const char* kByKekv =
        "UPDATE BnkDocR SET BnkDoc_Sm = (SELECT IFNULL(SUM(FDocSPay_Sm), 0) FROM FDocSPay WHERE FDocSPay_CdDoc = 1 "
        "AND FDocSPay_Rcd = ?1) WHERE BnkDoc_Rcd = ?1";
    static constexpr const char* kByCards =
        "UPDATE BnkDocR SET BnkDoc_Sm = (SELECT IFNULL(SUM(FinAnl_Sm), 0) FROM FinAnl WHERE FinAnl_CdDoc = 1 AND "
        "FinAnl_DocRcd = ?1) WHERE BnkDoc_Rcd = ?1";
    Host& host = *Host::Current();
    try {
        host.tables()
            .Catalogue()
            .WorkConnection()
            .Prepare(mode == 1 ? kByCards : kByKekv)
            .Bind(1, int64_t{payment})
            .Run();
        return 1;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("WESKAN f_BankDocChangeSm_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterBankDocuments(Host& host) {
    host.linker().HostModule("WESKAN").Add<weskan::f_BankDocChangeSm_, &ChangeAmount>();
}

}  // namespace velta::host
