// The batch posting and the withdrawal of a distribution's filtered rows.
#include "distribution_posting.h"

#include "distribution_posting_rows.h"
#include "distribution_posting_support.h"
#include "distribution_store.h"
#include "estimates/posting_count.h"
#include "ledger_run.h"
#include "network_tables.h"
#include "row_posting_batch.h"
#include "stop_question.h"
#include "table_definition.h"
#include "velta/abi/posting.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/values.h"

namespace velta::network {

namespace {

namespace p = decl::peldor;

constexpr uint8_t kPostingState = 30;

rt::Proxy<p::f_Entry_InitTermExchange_> f_Entry_InitTermExchange_;
rt::Proxy<p::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<p::f_Entry_Delete_> f_Entry_Delete_;

void ClearFilter() { g_distrFilter = {}; }

// The exchange with PELDOR on the header in the buffer; the row is read at each store or recall.
class Exchange {
public:
    explicit Exchange(uint16_t date) : record_(g_distr.rcd), date_(date) {}
    ~Exchange() { End(); }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    bool Begin(int32_t row) {
        row_ = row;
        const ExchangeBlock block{&g_kshDistrTable, &record_, {}};
        open_ = f_Entry_InitTermExchange_(&g_kshDistrTable, &record_, &code_, "", &date_, nullptr, 0, &block, 1, 1,
                                          &row_) != 0;
        return open_;
    }
    void SetRow(int32_t row) { row_ = row; }
    void End() {
        if (open_)
            f_Entry_InitTermExchange_(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
        open_ = false;
    }

private:
    int32_t record_;
    int16_t code_ = kDistrDocCode;
    uint16_t date_;
    int32_t row_ = 0;
    bool open_ = false;
};

void SaveRowParams(int32_t row, uint16_t date, MeroFD* sum, int32_t handle) {
    static rt::Proxy<p::f_Entry_SaveParm_> f_Entry_SaveParm_;
    PostingParams params{};
    params.docCode = kDistrDocCode;
    params.row = row;
    params.record = g_distr.rcd;
    params.regNum = "";
    params.date = date;
    params.nationalCurrency = NationalCurrency();
    params.sum = sum;
    params.operation = handle;
    f_Entry_SaveParm_(&params);
}

// The unposted rows, each its own ledger document; a posted row is left as it is, and a row whose
// postings cannot all be generated or stored is left out whole and reported.
void PostQueryRows(const StoragePlace& place) {
    static rt::Proxy<p::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<p::f_Entry_GenPrw_> f_Entry_GenPrw_;
    static rt::Proxy<p::f_Entry_LoadDoc_> f_Entry_LoadDoc_;
    const uint16_t date = ServerDate();
    DistrPostingRows rows(DistrRows::kPosted, date);
    if (!rows.Run()) return;
    obligations::KeptSite site;
    const bool central = CentralManagement();
    rt::XInitIndicDfm("Ждите. Идет формирование ...", rows.Count());
    Exchange exchange(date);
    obligations::RowPostingBatch batch(&g_kshDistrTable, true);
    if (batch.IsOpen() && exchange.Begin(0)) {
        int64_t generated = 0;
        MeroFD generatedField = obligations::StoredField("pSumPrw", nullptr, &generated, obligations::kSum);
        for (int32_t done = 1; rows.Next(); ++done) {
            CIndic::Redraw(done);
            if (obligations::StopRequested()) break;
            if (central) site.Set(rows.site());
            const int32_t row = rows.row();
            if (f_Entry_GetDocStt_(kDistrDocCode, g_distr.rcd, row) != 0) continue;
            batch.Row(row, [&] {
                if (f_Entry_ClearPrwFull_(place.handle, kDistrDocCode, 0, 1, place.KeepFlag(), row) == 0 ||
                    f_Entry_Delete_(kDistrDocCode, g_distr.rcd, row) == 0 ||
                    f_Entry_GenPrw_(place.handle, DistrPostingSum(), NationalCurrency(), date, nullptr, 0,
                                    kDistrDocCode, 0, row, 0, 0) == 0)
                    return false;
                estimates::CountGeneratedPostings(&generatedField);
                SaveRowParams(row, date, DistrPostingSum(), place.handle);
                exchange.SetRow(row);
                return f_Entry_LoadDoc_() != 0;
            });
        }
    }
    exchange.End();
    CIndic::Close();
    batch.Finish();
}

}  // namespace

int KshDistrPostRows(int all) {
    static rt::Proxy<p::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<p::f_Entry_Trans_> f_Entry_Trans_;
    static rt::Proxy<p::f_Entry_EndUse_> f_Entry_EndUse_;
    if (!obligations::LedgerRunConfirmed(all != 0 ? "Провести все строки документа в главную книгу?"
                                                  : "Провести выбранные строки документа в главную книгу?"))
        return 0;
    const rt::EnvLinkScope link;
    const ModuleStateByte state(kPostingState);
    std::optional<StoragePlace> place = ChosenStoragePlace();
    if (!place.has_value()) return 0;
    if (place->handle != 0) {
        if (!OperateStoragePlace(*place)) return 0;
        f_Entry_Link_(place->LinkMode());
        if (f_Entry_Trans_(place->handle, 0) != 0) {
            if (all != 0) ClearFilter();
            PostQueryRows(*place);
        }
        f_Entry_EndUse_(place->handle);
    }
    obligations::ShowLedgerRunDone();
    return 1;
}

// A posted row leaves the ledger only when PELDOR recalled its postings; a refused recall stops the
// run. Every row's site is taken, whatever the central-management setting.
int KshDistrUnpostRows(int all) {
    static rt::Proxy<p::f_Entry_UnloadDoc_> f_Entry_UnloadDoc_;
    if (!obligations::LedgerRunConfirmed(all != 0 ? "Отозвать все строки документа из главной книги?"
                                                  : "Отозвать выбранные строки документа из главной книги?"))
        return 0;
    if (all != 0) ClearFilter();
    int result = 0;
    {
        const uint16_t date = ServerDate();
        DistrPostingRows rows(DistrRows::kWithdrawn, date);
        obligations::RowPostingBatch batch(&g_kshDistrTable, false);
        if (batch.IsOpen() && rows.Run()) {
            obligations::KeptSite site;
            rt::XInitIndicDfm("Ждите. Идет удаление ...", rows.Count());
            for (int32_t done = 1; rows.Next(); ++done) {
                CIndic::Redraw(done);
                if (obligations::StopRequested()) {
                    result = 2;
                    break;
                }
                site.Set(rows.site());
                const int32_t row = rows.row();
                const bool recalled = batch.Row(row, [&] {
                    if (f_Entry_GetDocStt_(kDistrDocCode, g_distr.rcd, row) != 0) {
                        Exchange exchange(date);
                        if (exchange.Begin(row) && f_Entry_UnloadDoc_() == 0) return false;
                    }
                    return f_Entry_Delete_(kDistrDocCode, g_distr.rcd, row) != 0;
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

}  // namespace velta::network
