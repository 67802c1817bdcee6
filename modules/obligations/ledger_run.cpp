/*
 * Posts a document's rows to the general ledger and recalls them, each row as one step of a
 * RowPostingBatch. A storage place is found or chosen first, and PostUnderStoragePlace prepares it
 * around the caller's posting. PostLedgerRows keeps one LedgerExchange open for the whole run,
 * while RecallLedgerRows opens one for each row that needs unloading. Both show an indicator, let
 * the user stop between rows, and use KeptSite to put the system's site back afterwards.
 */
#include "ledger_run.h"

#include <cstdarg>

#include "row_posting_batch.h"
#include "stop_question.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/records.h"
#include "velta/boxes.h"
#include "velta/indicator.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::obligations {

namespace {

namespace peldor = decl::peldor;

constexpr const char* kTitle = "Проведение в главную книгу";
constexpr uint8_t kPlaceContext = 0;
constexpr uint32_t kStorageList = 6966;
constexpr uint8_t kDefaultPlace = 0x10;

rt::Proxy<peldor::f_Entry_InitTermExchange_> f_Entry_InitTermExchange_;
rt::Proxy<peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<peldor::f_Entry_Delete_> f_Entry_Delete_;

SystemInfo* Info() { return maltorn::s_GetDornInfo_(); }

int ShowUntranslated(const char* title, const char* text, ...) {
    static rt::Proxy<decl::maltorn::s_MessBoxStr_> s_MessBoxStr_;
    va_list args;
    va_start(args, text);
    const int answer = s_MessBoxStr_(title, text, 0, 0, args);
    va_end(args);
    return answer;
}

}  // namespace

bool CentralManagement() {
    static rt::Proxy<decl::dezorav::f_Crt_GetParm_> f_Crt_GetParm_;
    // Starts at 0, so a setting the call does not deliver reads as false.
    uint8_t value = 0;
    f_Crt_GetParm_(decl::dezorav::kNetworkSettings, nullptr, "Central_Manag", decl::dezorav::kSettingByte, 0, &value,
                   nullptr);
    return value != 0;
}

// Remembers the site on construction and writes it back on destruction, so a run may switch sites
// row by row and leave by any return.
KeptSite::KeptSite() : kept_(static_cast<uint32_t>(rt::XSite())) {}
KeptSite::~KeptSite() {
    if (Info() != nullptr) Info()->site = kept_;
}
void KeptSite::Set(int32_t site) {
    if (Info() != nullptr) Info()->site = static_cast<uint32_t>(site);
}

bool LedgerRunConfirmed(const char* question) {
    return rt::XQueryBoxStr(kTitle, question, 0, 0) == decl::maltorn::kAnswerYes;
}

void ShowLedgerRunDone() { ShowUntranslated(kTitle, "Операция завершена."); }

// Walks the places of this context and kind, the handle of one call going into the next, and takes
// the first whose flags have the bit 0x10: 0x13 matches, 0x03 does not. No match gives nullopt.
std::optional<StoragePlace> DefaultStoragePlace(uint8_t context, int16_t kind) {
    static rt::Proxy<decl::lantem::f_GetFirstSto_> f_GetFirstSto_;
    static rt::Proxy<decl::lantem::f_GetNextSto_> f_GetNextSto_;
    StoragePlace place;
    for (int found = f_GetFirstSto_(context, kind, 0, &place.handle, 0, &place.flags); found != 0;
         found = f_GetNextSto_(context, kind, 0, &place.handle, 0, &place.flags))
        if ((place.flags & kDefaultPlace) != 0) return place;
    return std::nullopt;
}

std::optional<StoragePlace> ChosenStoragePlace(int16_t kind) {
    static rt::Proxy<decl::lantem::f_SelectSto_> f_SelectSto_;
    StoragePlace place;
    if (f_SelectSto_(kPlaceContext, &kind, 0, 0, 0, &place.handle, 0, kStorageList, 0) == 0) return std::nullopt;
    return place;
}

bool OperateStoragePlace(StoragePlace& place) {
    static rt::Proxy<decl::lantem::f_OperateSto_> f_OperateSto_;
    uint8_t context = kPlaceContext;
    return f_OperateSto_(&context, 0, 0, 0, &place.handle, 1, 0, 0, &place.flags, 0) != 0;
}

// The link mode is read after OperateStoragePlace, which is handed the address of the place's
// flags. The answer true means the place was operated, not that `post` ran: that also needs
// f_Entry_Trans_ to succeed. f_Entry_EndUse_ follows in both cases.
bool PostUnderStoragePlace(StoragePlace& place, const std::function<void()>& post) {
    static rt::Proxy<peldor::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<peldor::f_Entry_Trans_> f_Entry_Trans_;
    static rt::Proxy<peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    if (!OperateStoragePlace(place)) return false;
    f_Entry_Link_(place.LinkMode());
    if (f_Entry_Trans_(place.handle, 0) != 0) post();
    f_Entry_EndUse_(place.handle);
    return true;
}

// Record, code and date are kept as members because Begin passes their addresses. The block points
// at record_ of this very object, so a copied exchange would still refer to the original.
LedgerExchange::LedgerExchange(const LedgerDocument& document, uint16_t date, uint32_t* user)
    : document_(document),
      record_(document.record),
      code_(document.code),
      date_(date),
      user_(user),
      block_{document.header, &record_, {}} {}

bool LedgerExchange::Begin(int32_t row) {
    // The address of row_ is handed over, which lets PostLedgerRows begin with row 0 and name each
    // row later through SetRow.
    row_ = row;
    open_ = f_Entry_InitTermExchange_(document_.header, &record_, &code_, document_.number, &date_, user_, 0,
                                      document_.handsHeaderBlock ? &block_ : nullptr, 1, 1, &row_) != 0;
    return open_;
}

void LedgerExchange::End() {
    // The call with null arguments closes the exchange; the flag makes a second End, or an End
    // after a failed Begin, do nothing.
    if (open_)
        f_Entry_InitTermExchange_(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
    open_ = false;
}

void SaveRowParams(const LedgerDocument& document, int32_t row, uint16_t date, MeroFD* sum, int32_t handle) {
    static rt::Proxy<peldor::f_Entry_SaveParm_> f_Entry_SaveParm_;
    PostingParams params{};
    params.docCode = document.code;
    params.row = row;
    params.record = document.record;
    params.regNum = document.number;
    params.date = date;
    params.nationalCurrency = rt::XSystemInfo().nationalCurrency;
    params.sum = sum;
    params.operation = handle;
    f_Entry_SaveParm_(&params);
}

// The rows must have been run already: unlike RecallLedgerRows, this counts and steps through them
// without calling Run.
LedgerRunEnd PostLedgerRows(const LedgerDocument& document, LedgerRows& rows, const StoragePlace& place, uint16_t date,
                            bool rowSites, MeroFD* savedSum, const RowGeneration& generate) {
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_LoadDoc_> f_Entry_LoadDoc_;
    KeptSite site;
    rt::XInitIndicDfm("Ждите. Идет формирование ...", static_cast<int32_t>(rows.Count()));
    LedgerRunEnd end = LedgerRunEnd::kDone;
    LedgerExchange exchange(document, date);
    RowPostingBatch batch(document.header, true);
    const bool begun = batch.IsOpen() && exchange.Begin(0);
    if (begun) {
        for (int32_t done = 1; rows.Next(); ++done) {
            CIndic::Redraw(done);
            // Asked before the row is touched, so a stop never falls in the middle of a row.
            if (StopRequested()) {
                end = LedgerRunEnd::kStopped;
                break;
            }
            if (rowSites) site.Set(rows.site());
            const int32_t row = rows.row();
            // A row with a non-zero status is left as it is; RecallLedgerRows unloads rows in that
            // state.
            if (f_Entry_GetDocStt_(document.code, document.record, row) != 0) continue;
            // The lambda answers false when the row failed. The result of Row is not looked at
            // here, so the loop goes on with the next row, whereas a recall ends at its first
            // failure.
            batch.Row(row, [&] {
                // What the row had before is cleared ahead of generating, so that new postings do
                // not add to old ones.
                if (f_Entry_ClearPrwFull_(place.handle, document.code, 0, 1, place.KeepFlag(), row) == 0 ||
                    f_Entry_Delete_(document.code, document.record, row) == 0)
                    return false;
                const RowPostings postings = generate(row);
                // kNone counts as success with nothing to load; any other value but kGenerated
                // fails the row.
                if (postings != RowPostings::kGenerated) return postings == RowPostings::kNone;
                // f_Entry_LoadDoc_ takes no arguments, so the parameters and the row have to be
                // set before it.
                SaveRowParams(document, row, date, savedSum, place.handle);
                exchange.SetRow(row);
                return f_Entry_LoadDoc_() != 0;
            });
        }
    }
    exchange.End();
    CIndic::Close();
    if (!begun) batch.Abandon();
    // A failed Finish outweighs a stop: the answer is then kFailed even if the user broke off.
    return batch.Finish() ? end : LedgerRunEnd::kFailed;
}

LedgerRunEnd RecallLedgerRows(const LedgerDocument& document, LedgerRows& rows, uint16_t date) {
    static rt::Proxy<peldor::f_Entry_UnloadDoc_> f_Entry_UnloadDoc_;
    LedgerRunEnd end = LedgerRunEnd::kDone;
    RowPostingBatch batch(document.header, false);
    if (batch.IsOpen() && rows.Run()) {
        KeptSite site;
        rt::XInitIndicDfm("Ждите. Идет удаление ...", static_cast<int32_t>(rows.Count()));
        for (int32_t done = 1; rows.Next(); ++done) {
            CIndic::Redraw(done);
            if (StopRequested()) {
                end = LedgerRunEnd::kStopped;
                break;
            }
            site.Set(rows.site());
            const int32_t row = rows.row();
            const bool recalled = batch.Row(row, [&] {
                if (f_Entry_GetDocStt_(document.code, document.record, row) != 0) {
                    LedgerExchange exchange(document, date);
                    // A row whose exchange does not open is passed over, neither unloaded nor
                    // deleted, and the run continues.
                    if (!exchange.Begin(row)) return true;
                    if (f_Entry_UnloadDoc_() == 0) return false;
                }
                // Reached directly by rows with status 0, which have nothing to unload, and by the
                // others after their unload succeeded.
                return f_Entry_Delete_(document.code, document.record, row) != 0;
            });
            if (!recalled) break;
        }
        CIndic::Close();
    }
    batch.Finish();
    return end;
}

}  // namespace velta::obligations
