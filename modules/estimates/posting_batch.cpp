// Posting and recall of a document's rows, all of them or those the detail filter selects.
#include "ledger_run.h"
#include "posting.h"
#include "posting_common.h"
#include "row_posting_batch.h"
#include "stop_question.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

namespace p = decl::peldor;

rt::Proxy<p::f_Entry_InitTermExchange_> f_Entry_InitTermExchange_;
rt::Proxy<p::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<p::f_Entry_Delete_> f_Entry_Delete_;

// The header table positioned on the document for the run, its state given back after it.
class HeaderPosition {
public:
    explicit HeaderPosition(const PostingKind& kind) : state_(kind.header, 1) {
        rt::XSetIndex(kind.header, 1, __FILE_NAME__, __LINE__);
        rt::XGetKey(kind.header, __FILE_NAME__, __LINE__);
    }

private:
    rt::ScopeState state_;
};

// The exchange with PELDOR for one document's rows; the row is read at each store or recall.
class Exchange {
public:
    Exchange(const PostingKind& kind, uint16_t date, uint32_t* user)
        : kind_(kind), record_(*kind.headerRecord), code_(kind.docCode), date_(date), user_(user) {}
    ~Exchange() { End(); }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    bool Begin(int32_t row) {
        row_ = row;
        open_ = f_Entry_InitTermExchange_(kind_.header, &record_, &code_, DocumentNumber(kind_), &date_, user_, 0,
                                          nullptr, 1, 1, &row_) != 0;
        return open_;
    }
    void SetRow(int32_t row) { row_ = row; }
    void End() {
        if (open_)
            f_Entry_InitTermExchange_(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
        open_ = false;
    }

private:
    const PostingKind& kind_;
    int32_t record_;
    int16_t code_;
    uint16_t date_;
    uint32_t* user_;
    int32_t row_ = 0;
    bool open_ = false;
};

// A row whose postings cannot all be generated or stored is left out whole and reported.
int PostQueryRows(const PostingKind& kind, bool all, const StoragePlace& place) {
    static rt::Proxy<p::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<p::f_Entry_LoadDoc_> f_Entry_LoadDoc_;
    PostingRows rows(kind, kind.rows->batch);
    HeaderPosition position(kind);
    if (all) ClearDetailFilter();
    if (!rows.Run()) return 0;
    FillRunSiteFields();
    obligations::KeptSite site;
    rt::XInitIndicDfm("Ждите. Идет формирование ...", static_cast<int32_t>(rows.Count()));
    const uint16_t date = PostingDate(kind);
    int result = 0;
    Exchange exchange(kind, date, nullptr);
    obligations::RowPostingBatch batch(kind.header, true);
    if (batch.IsOpen() && exchange.Begin(0)) {
        const bool central = CentralManagement();
        for (int32_t done = 1; rows.Next(); ++done) {
            CIndic::Redraw(done);
            if (obligations::StopRequested()) {
                result = 2;
                break;
            }
            if (central) site.Set(rows.site());
            const int32_t row = rows.row();
            if (f_Entry_GetDocStt_(kind.docCode, *kind.headerRecord, row) != 0) continue;
            batch.Row(row, [&] {
                if (f_Entry_ClearPrwFull_(place.handle, kind.docCode, 0, 1, place.KeepFlag(), row) == 0 ||
                    f_Entry_Delete_(kind.docCode, *kind.headerRecord, row) == 0 || kind.generate(place.handle) == 0)
                    return false;
                if (CountGeneratedPostings(DocumentSum()) == 0) return true;
                SaveRowParams(kind, row, date, place.handle);
                exchange.SetRow(row);
                return f_Entry_LoadDoc_() != 0;
            });
        }
    }
    exchange.End();
    CIndic::Close();
    batch.Finish();
    return result;
}

int PostRows(const PostingKind& kind, bool all) {
    static rt::Proxy<p::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<p::f_Entry_Trans_> f_Entry_Trans_;
    if (!obligations::LedgerRunConfirmed(all ? "Провести все строки документа в главную книгу?"
                                             : "Провести выбранные строки документа в главную книгу?"))
        return 0;
    rt::XClearFld(DocumentSum());
    std::optional<StoragePlace> place = DefaultStoragePlace(kind);
    if (!place.has_value()) place = ChosenStoragePlace(kind);
    if (!place.has_value()) return 0;
    rt::XEnvLink();
    int result = 0;
    OperateStoragePlace(*place);
    f_Entry_Link_(place->LinkMode());
    if (f_Entry_Trans_(place->handle, 0) != 0) result = PostQueryRows(kind, all, *place);
    rt::XEnvUnlink();
    obligations::ShowLedgerRunDone();
    return result;
}

// A posted row leaves the ledger only when PELDOR recalled its postings; a refused recall stops the
// run and a row whose exchange does not open stays posted.
int RecallRows(const PostingKind& kind, bool all) {
    static rt::Proxy<p::f_Entry_UnloadDoc_> f_Entry_UnloadDoc_;
    if (!obligations::LedgerRunConfirmed(all ? "Отозвать все строки документа из главной книги?"
                                             : "Отозвать выбранные строки документа из главной книги?"))
        return 0;
    int result = 0;
    {
        PostingRows rows(kind, kind.rows->recall);
        HeaderPosition position(kind);
        if (all) ClearDetailFilter();
        obligations::RowPostingBatch batch(kind.header, false);
        if (batch.IsOpen() && rows.Run()) {
            obligations::KeptSite site;
            rt::XInitIndicDfm("Ждите. Идет удаление ...", static_cast<int32_t>(rows.Count()));
            const uint16_t date = PostingDate(kind);
            for (int32_t done = 1; rows.Next(); ++done) {
                CIndic::Redraw(done);
                if (obligations::StopRequested()) {
                    result = 2;
                    break;
                }
                site.Set(rows.site());
                const int32_t row = rows.row();
                const bool recalled = batch.Row(row, [&] {
                    if (f_Entry_GetDocStt_(kind.docCode, *kind.headerRecord, row) != 0) {
                        Exchange exchange(kind, date, nullptr);
                        if (!exchange.Begin(row)) return true;
                        if (f_Entry_UnloadDoc_() == 0) return false;
                    }
                    return f_Entry_Delete_(kind.docCode, *kind.headerRecord, row) != 0;
                });
                if (!recalled) break;
            }
            CIndic::Close();
        }
        batch.Finish();
    }
    obligations::ShowLedgerRunDone();
    return result;
}

}  // namespace

int PostChangeRows(uint8_t all) { return PostRows(kChangePosting, all != 0); }
int PostEstimateRows(uint8_t all) { return PostRows(kEstimatePosting, all != 0); }
int RecallChangeRows(uint8_t all) { return RecallRows(kChangePosting, all != 0); }
int RecallEstimateRows(uint8_t all) { return RecallRows(kEstimatePosting, all != 0); }

}  // namespace velta::estimates
