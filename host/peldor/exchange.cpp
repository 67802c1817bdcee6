/*
 * Keeps one open exchange, a set of pointers to a document's record, kind and row, and posts or
 * drops the document they name when LoadDoc or UnloadDoc is called. Both go through Store, which
 * needs InitTermExchange to have opened the exchange first; Delete takes its document from its
 * arguments and needs no open exchange. The document's state and its ledger rows are changed in
 * the same call, with no posting transaction.
 */
#include "exchange.h"

#include "core/host.h"
#include "core/linker.h"
#include "peldor/postings.h"

namespace velta::host {

namespace {

namespace p = decl::peldor;

DocumentExchange& Current() { return Host::Current()->postings().exchange(); }

constexpr int kPostedInFull = 2;

}  // namespace

DocumentExchange::DocumentExchange(Host& host) : host_(host) {
    ProcedureTable& peldor = host.linker().HostModule("PELDOR");
    peldor.Add<p::f_Entry_InitTermExchange_, &DocumentExchange::InitTermExchange>();
    peldor.Add<p::f_Entry_LoadDoc_, &DocumentExchange::LoadDoc>();
    peldor.Add<p::f_Entry_UnloadDoc_, &DocumentExchange::UnloadDoc>();
    peldor.Add<p::f_Entry_Delete_, &DocumentExchange::Delete>();
}

// A count of n lets n calls through and refuses the later ones: 2 passes twice, going to 1 and
// then 0, and 0 stays. Asking uses up a count, so ask once per call.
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
    if (headerTable == nullptr && record == nullptr && docCode == nullptr && row == nullptr) {
        const bool wasOpen = self.open_.has_value();
        self.open_.reset();
        return wasOpen ? 1 : 0;
    }
    if (self.Refused("f_Entry_InitTermExchange_") || record == nullptr || docCode == nullptr) return 0;
    // The pointers are kept, not the values: Store reads through them each time, so the caller's
    // variables must outlive the exchange and may move to another document between loads.
    self.open_ = Header{record, docCode, row};
    return 1;
}

int DocumentExchange::Store(const char* procedure, int state) {
    // With no exchange open, the refusal count is left as it was.
    if (!open_.has_value() || Refused(procedure)) return 0;
    const int32_t row = open_->row != nullptr ? *open_->row : 0;
    const auto kind = static_cast<uint16_t>(*open_->docCode);
    host_.postings().SetDocState(kind, static_cast<uint32_t>(*open_->record), state, row);
    if (state != 0)
        host_.postings().ledger().Store(kind, *open_->record, row, host_.systemInfo().site);
    else
        host_.postings().ledger().Drop(kind, *open_->record, row);
    return 1;
}

int DocumentExchange::LoadDoc() { return Current().Store("f_Entry_LoadDoc_", kPostedInFull); }
int DocumentExchange::UnloadDoc() { return Current().Store("f_Entry_UnloadDoc_", 0); }

int DocumentExchange::Delete(int16_t docCode, int32_t record, int32_t row) {
    DocumentExchange& self = Current();
    if (self.Refused("f_Entry_Delete_")) return 0;
    self.host_.postings().SetDocState(static_cast<uint16_t>(docCode), static_cast<uint32_t>(record), 0, row);
    self.host_.postings().ledger().Drop(static_cast<uint16_t>(docCode), record, row);
    return 1;
}

}  // namespace velta::host
