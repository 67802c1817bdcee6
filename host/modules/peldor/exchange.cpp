/*
 * Answers PELDOR's exchange procedures by writing a document's state and its ledger postings
 * together. Opening an exchange keeps the caller's addresses; loading and unloading then read the
 * document through them and go through the same store step, while deletion takes its document from
 * its arguments and needs no open exchange. Test refusals are checked before anything is written.
 */
#include "exchange.h"

#include "core/host.h"
#include "core/linker.h"
#include "peldor/ledger_rows.h"
#include "peldor/ledger_write.h"
#include "peldor/postings.h"

namespace velta::host {

namespace {

namespace peldor = decl::peldor;

// The registered procedures are static and get no object, so each finds the exchange through the
// running host.
DocumentExchange& Current() { return Host::Current()->postings().exchange(); }

constexpr int kPostedInFull = 2;

}  // namespace

DocumentExchange::DocumentExchange(Host& host) : host_(host) {
    ProcedureTable& peldor = host.linker().HostModule("PELDOR");
    peldor.Add<peldor::f_Entry_InitTermExchange_, &DocumentExchange::InitTermExchange>();
    peldor.Add<peldor::f_Entry_LoadDoc_, &DocumentExchange::LoadDoc>();
    peldor.Add<peldor::f_Entry_UnloadDoc_, &DocumentExchange::UnloadDoc>();
    peldor.Add<peldor::f_Entry_Delete_, &DocumentExchange::Delete>();
}

// Counts down the calls still to be answered: after Refuse(name, 2) two calls pass and the third
// is refused. The count then stays at 0, so later calls are refused too until it is set again.
bool DocumentExchange::Refused(const std::string& procedure) {
    auto it = refusals_.find(procedure);
    if (it == refusals_.end()) return false;
    if (it->second == 0) return true;
    --it->second;
    return false;
}

// An exchange opens on a header whose record and kind it can read; the all-zero form ends it.
int DocumentExchange::InitTermExchange(const TableDescr* headerTable, int32_t* record, int16_t* docCode, const char*,
                                       uint16_t*, uint32_t*, int, const ExchangeBlock*, int, int, int32_t* row) {
    DocumentExchange& self = Current();
    // Closing comes before the refusal check, so it neither uses up a count nor can be refused; it
    // answers 1 only if an exchange was open.
    if (headerTable == nullptr && record == nullptr && docCode == nullptr && row == nullptr) {
        const bool wasOpen = self.open_.has_value();
        self.open_.reset();
        return wasOpen ? 1 : 0;
    }
    if (self.Refused("f_Entry_InitTermExchange_") || record == nullptr || docCode == nullptr) return 0;
    // Addresses are kept, not values, so they must stay valid until the exchange ends. Opening
    // again replaces them.
    self.open_ = Header{record, docCode, row};
    return 1;
}

// The document's state and its postings change together or not at all.
int DocumentExchange::Store(const char* procedure, int state) {
    // The open exchange is tested first, so a call without one does not use up a refusal count.
    if (!open_.has_value() || Refused(procedure)) return 0;
    // Read anew at each call: the caller may move its header to another document between two
    // loads. Without a row address the document is taken as a whole, row 0.
    const PostedDocument document{static_cast<uint16_t>(*open_->docCode), *open_->record,
                                  open_->row != nullptr ? *open_->row : 0};
    const uint32_t site = host_.systemInfo().site;
    const bool written = LedgerWrite(host_, state != 0 ? "Документ не проведен" : "Проводки документа не отозваны",
                                     DocumentName(document), [&](storage::Connection& db) {
                                         // State 0 removes the state row, and the branch below
                                         // drops the postings with it.
                                         WriteDocumentState(db, document, state);
                                         if (state != 0)
                                             ledger_rows::Store(db, document, site);
                                         else
                                             ledger_rows::Drop(db, document);
                                     });
    return written ? 1 : 0;
}

int DocumentExchange::LoadDoc() { return Current().Store("f_Entry_LoadDoc_", kPostedInFull); }
int DocumentExchange::UnloadDoc() { return Current().Store("f_Entry_UnloadDoc_", 0); }

int DocumentExchange::Delete(int16_t docCode, int32_t record, int32_t row) {
    DocumentExchange& self = Current();
    if (self.Refused("f_Entry_Delete_")) return 0;
    const PostedDocument document{static_cast<uint16_t>(docCode), record, row};
    const bool written =
        LedgerWrite(self.host_, "Проводки документа не удалены", DocumentName(document), [&](storage::Connection& db) {
            // The same two steps as an unload, in one ledger write.
            WriteDocumentState(db, document, 0);
            ledger_rows::Drop(db, document);
        });
    return written ? 1 : 0;
}

}  // namespace velta::host
