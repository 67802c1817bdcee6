// A run that posts a document's rows to the ledger one by one, each row a document of PELDOR's, or
// recalls them: the storage place it posts under, the exchange with PELDOR on the document, the
// site it switches, its question and closing message under one title, and the run itself. Each
// document kind drives it with its rows and the generation of a row's postings.
//
// Invariants:
// - A run is one write transaction with a savepoint per row (row_posting_batch.h): a row whose writes
//   fail goes back to its savepoint whole and is named at the end. A stop keeps the rows before it; a
//   recall PELDOR refuses stops the run.
// - A run that cannot begin, or whose commit fails, stores nothing, and the user is told.
// - A row PELDOR holds posted is not posted again; a row leaves the ledger only when PELDOR recalled
//   its postings.
// - The site a run switches is given back when the run ends, whichever way it ends (KeptSite).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "velta/abi/fd.h"
#include "velta/abi/posting.h"

namespace velta::obligations {

// The site code of the system information, given back when the run ends.
class KeptSite {
public:
    KeptSite();
    ~KeptSite();
    KeptSite(const KeptSite&) = delete;
    KeptSite& operator=(const KeptSite&) = delete;
    void Set(int32_t site);

private:
    uint32_t kept_;
};

// Whether the estimates of structural units are managed centrally: the firm setting "Central_Manag"
// is set (any value but 0). A run then posts each row under the site of its organisation.
bool CentralManagement();

// The question before a run under "Проведение в главную книгу"; true when answered yes.
bool LedgerRunConfirmed(const char* question);
// "Операция завершена." at the run's end: the kernel's message, untranslated.
void ShowLedgerRunDone();

// A storage place of LANTEM: its handle and flag byte (0x10 default, 0x02 link mode 1).
struct StoragePlace {
    int32_t handle = 0;
    uint8_t flags = 0;
    int LinkMode() const { return (flags & 0x02) != 0 ? 1 : 2; }
    int KeepFlag() const { return flags & 0x02; }
};
// The first place of the kind that its flags make the default, as the context sees them.
std::optional<StoragePlace> DefaultStoragePlace(uint8_t context, int16_t kind);
// The user's choice among the places of the kind; none when cancelled.
std::optional<StoragePlace> ChosenStoragePlace(int16_t kind);
// LANTEM prepares the place and fills its flag byte; false when it cannot.
bool OperateStoragePlace(StoragePlace& place);
// A batch run's use of the place: prepared, PELDOR linked in the place's link mode, `post` run when
// PELDOR opens its transaction on the place, and the place's use ended. False when the place could
// not be prepared: then nothing else was done.
bool PostUnderStoragePlace(StoragePlace& place, const std::function<void()>& post);

// The document whose rows go to the ledger, as PELDOR knows it.
struct LedgerDocument {
    int16_t code;
    TableDescr* header;
    int32_t record;         // the header's record
    const char* number;     // the registration number kept with the postings; "" for none
    bool handsHeaderBlock;  // the exchange is given the header's block too
};

// The exchange with PELDOR on the document; the row is read at each store or recall, so the row
// it names may change while it is open.
class LedgerExchange {
public:
    LedgerExchange(const LedgerDocument& document, uint16_t date, uint32_t* user = nullptr);
    ~LedgerExchange() { End(); }
    LedgerExchange(const LedgerExchange&) = delete;
    LedgerExchange& operator=(const LedgerExchange&) = delete;

    bool Begin(int32_t row);
    void SetRow(int32_t row) { row_ = row; }
    void End();

private:
    const LedgerDocument& document_;
    int32_t record_;
    int16_t code_;
    uint16_t date_;
    uint32_t* user_;
    ExchangeBlock block_;
    int32_t row_ = 0;
    bool open_ = false;
};

// The row's posting parameters stored with PELDOR: the postings generated under the place, `sum`
// the field of the row's sum.
void SaveRowParams(const LedgerDocument& document, int32_t row, uint16_t date, MeroFD* sum, int32_t handle);

// The rows of a run as its row query gives them.
class LedgerRows {
public:
    virtual bool Run() = 0;
    // The next row, made current; false after the last.
    virtual bool Next() = 0;
    virtual int64_t Count() = 0;
    virtual int32_t site() const = 0;
    virtual int32_t row() const = 0;

protected:
    ~LedgerRows() = default;
};

// What the generation of one row's postings came to.
enum class RowPostings : uint8_t {
    kFailed,     // the row is refused
    kNone,       // nothing to store: the row stays without postings
    kGenerated,  // the postings go to the ledger under the row's parameters
};
using RowGeneration = std::function<RowPostings(int32_t row)>;

// How a run ended: over every row, stopped by the user, or failed (it could not begin, or its commit
// failed): then nothing of it is stored, and the user was told.
enum class LedgerRunEnd : uint8_t { kDone, kStopped, kFailed };

// Posts each row of the run query (already run) that PELDOR does not hold posted, in one write
// transaction with a savepoint per row: the row's earlier postings are dropped, `generate` makes
// its new ones and the exchange stores them with `savedSum` in the row's parameters. A row whose
// postings cannot all be generated or stored is left out whole and reported. With `rowSites` each
// row posts under its own site.
LedgerRunEnd PostLedgerRows(const LedgerDocument& document, LedgerRows& rows, const StoragePlace& place, uint16_t date,
                            bool rowSites, MeroFD* savedSum, const RowGeneration& generate);

// Recalls each row the query gives (it runs inside the run's transaction), each under its own site:
// a posted row leaves the ledger only when PELDOR recalled its postings, and a refused recall stops
// the run; a row whose exchange does not open stays posted.
LedgerRunEnd RecallLedgerRows(const LedgerDocument& document, LedgerRows& rows, uint16_t date);

}  // namespace velta::obligations
