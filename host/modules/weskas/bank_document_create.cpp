/*
 * Creates and deletes payment documents in BnkDocR. Creation checks the request's amount, draws a
 * record number, inserts one row and answers that number; deletion removes the breakdown rows of
 * the payment and then the payment itself. Both answer 0 when there is nothing to do or the store
 * refuses, the latter with a note in the transcript.
 */
#include "bank_document_create.h"

#include <sqlite3.h>

#include <optional>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/exact_amount.h"
#include "storage/record_numbers.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "values/dates.h"

namespace velta::host {

namespace {

namespace weskas = decl::weskas;

storage::Connection& Database(Host& host) { return host.tables().Catalogue().WorkConnection(); }

// The request's amount: a sum field's scaled integer in its decimals; none for another field.
std::optional<double> AmountOf(const MeroFD* field) {
    if (field == nullptr || field->storage == nullptr || field->type != kTypeSum) return std::nullopt;
    return storage::ScaledToDouble(*static_cast<const int64_t*>(field->storage), field->decimals);
}

// A number no payment document had before, drawn like the table service's own; 0 when the register
// is not open.
int64_t NextPaymentNumber(Host& host) {
    // The register is looked up by name alone; the rest of the descriptor stays zeroed.
    TableDescr named{};
    named.name = "BnkDocR";
    storage::Table* table = host.tables().Catalogue().Find(named);
    return table != nullptr ? storage::NextRecordNumber(*table) : 0;
}

int32_t BankDocCreate(const weskas::RfoPaymentRequest* request) {
    // The amount is settled before a number is drawn, so a request without a usable sum field uses
    // up no number.
    const std::optional<double> amount = request != nullptr ? AmountOf(request->amount) : std::nullopt;
    if (!amount) return 0;
    Host& host = *Host::Current();
    try {
        const int64_t number = NextPaymentNumber(host);
        if (number == 0) return 0;
        const SystemInfo& info = host.systemInfo();
        // The fixed zeros go to BnkDoc_RcdLnk2, BnkDoc_Stt and BnkDoc_KPKVK, in that order; ?4
        // therefore lands in the seventh column, BnkDoc_JrnRcd.
        storage::Statement insert = Database(host).Prepare(
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt, "
            "BnkDoc_KPKVK, BnkDoc_JrnRcd, BnkDoc_DocNmr, BnkDoc_DocDat, BnkDoc_Sm, BnkDoc_CdSte) "
            "VALUES (?1, ?2, ?3, 0, 0, 0, ?4, ?5, ?6, ?7, ?8)");
        // One number serves twice: as the record number, and as text for the document number, so
        // record 57 gets document number "57".
        insert.Bind(1, number).Bind(2, int64_t{request->docCode}).Bind(3, int64_t{request->linkKind});
        insert.Bind(4, int64_t{request->journal}).Bind(5, std::to_string(number));
        insert.Bind(6, values::FormatIsoDate(request->date)).Bind(7, *amount);
        // The site is recorded only in a multi-site installation; otherwise the column holds 0.
        insert.Bind(8, int64_t{info.multiSite != 0 ? info.site : 0});
        insert.Run();
        return static_cast<int32_t>(number);
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("WESKAS f_BankDocCreate_: ") + error.what());
        return 0;
    }
}

int DelBankDoc(int32_t payment) {
    Host& host = *Host::Current();
    storage::Connection& connection = Database(host);
    try {
        // The payment's own row must go last, because the answer below is taken from the last
        // statement run.
        for (const char* text : {"DELETE FROM FDocSPay WHERE FDocSPay_CdDoc = 1 AND FDocSPay_Rcd = ?1",
                                 "DELETE FROM FinAnl WHERE FinAnl_CdDoc = 1 AND FinAnl_DocRcd = ?1",
                                 "DELETE FROM BnkDocR WHERE BnkDoc_Rcd = ?1"}) {
            storage::Statement remove = connection.Prepare(text);
            remove.Bind(1, int64_t{payment});
            remove.Run();
        }
        // SQLite counts the rows of the latest delete only: a payment that had three breakdown
        // rows but no row in BnkDocR answers 0.
        return sqlite3_changes(connection.Handle()) > 0 ? 1 : 0;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("WESKAS f_DelBankDoc_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterBankDocumentCreation(Host& host) {
    ProcedureTable& weskas = host.linker().HostModule("WESKAS");
    weskas.Add<weskas::f_BankDocCreate_, &BankDocCreate>();
    weskas.Add<weskas::f_DelBankDoc_, &DelBankDoc>();
}

}  // namespace velta::host
