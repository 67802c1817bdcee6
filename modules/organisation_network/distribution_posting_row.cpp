// One distribution row posted through PELDOR's postings editor, and the generation of its postings
// for a storage place.
#include "distribution_posting.h"
#include "distribution_posting_rows.h"
#include "distribution_posting_support.h"
#include "distribution_store.h"
#include "estimate_tables.h"
#include "estimates/posting_count.h"
#include "ledger_run.h"
#include "named_query.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "statements.h"
#include "stop_question.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/values.h"

namespace velta::network {

namespace {

namespace peldor = decl::peldor;
using estimates::g_kshTmpD;
using estimates::g_kshTmpDTable;

constexpr const char* kTitle = "Проведение в главную книгу";
constexpr uint8_t kPostingState = 30;
constexpr int kNewMode = 3;
constexpr int kViewMode = 0;
constexpr int kOperationKind = 7;

int64_t g_operationSum;
MeroFD g_operationSumField = obligations::StoredField("pSmOpr", nullptr, &g_operationSum, obligations::kSum);
// The editor receives this sum by field. After the editor closes, it decides whether anything is
// stored and goes into the row's parameter block.
int64_t g_editedSum;
MeroFD g_editedSumField = obligations::StoredField("pSumPrw", nullptr, &g_editedSum, obligations::kSum);

// The row as it was saved: a sum typed and not saved is not posted.
bool ReadSavedSum(int64_t row) {
    // The result lands straight in g_distrPosting.sumRsp, the variable behind KSH_SUMRSP, so a
    // successful call also changes the current posting sum. False means that the query failed or
    // gave no row.
    MeroFD rowField = DataField("pRowRcd", &row, kTypeInt64);
    MeroFD sumField = obligations::StoredField("DstrDet_Sum", nullptr, &g_distrPosting.sumRsp, obligations::kSum);
    obligations::NamedQuery query(sql::kSavedRowSum, {&rowField}, {&sumField});
    return query.Run() && query.Next();
}

// The organisation is the one of the current working row in g_kshTmpD. A failed or empty query
// gives 0, which the caller passes on as the site.
int32_t OrganisationSite() {
    int32_t site = 0;
    MeroFD result = DataField("pOrgCdSte", &site, kTypeInt32);
    obligations::NamedQuery query(sql::kOrgSite, {obligations::FieldOf(g_kshTmpDTable, "KshTmpD_OrgRcd")}, {&result});
    return query.Run() && query.Next() ? site : 0;
}

// 1 January of the distribution's year.
uint16_t RowPostingDate() {
    // Gives 0 when the query fails or finds nothing. This date goes to the editor and the stored
    // document, while KshDistrAutoPostRow works with the server's date.
    uint16_t date = 0;
    MeroFD result = DataField("pDistrDt", &date, kTypeDate);
    obligations::NamedQuery query(sql::kDistrYear, {DistrField("Distr_Rcd")}, {&result});
    return query.Run() && query.Next() ? rt::XYearBegin(date) : 0;
}

// The postings the editor kept go to the ledger under their parameter block.
void StoreEditedRow(int32_t row, uint16_t date, int32_t handle) {
    static rt::Proxy<peldor::f_Entry_LoadDoc_> f_Entry_LoadDoc_;
    const obligations::LedgerDocument document = DistrLedgerDocument();
    // The parameter block is saved first, with the edited sum and the storage place. The load then
    // runs only if the exchange could be begun for this row, and while the exchange object is
    // still alive.
    obligations::SaveRowParams(document, row, date, &g_editedSumField, handle);
    obligations::LedgerExchange exchange(document, date);
    if (exchange.Begin(row)) f_Entry_LoadDoc_();
}

}  // namespace

int KshDistrPostRow(int mode) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static rt::Proxy<peldor::f_Entry_Load_> f_Entry_Load_;
    static rt::Proxy<peldor::f_Entry_EditOpr_> f_Entry_EditOpr_;
    if (mode == 0 && rt::XQueryBoxStr(kTitle, "Провести строку в главную книгу?", 0, 0) != decl::maltorn::kAnswerYes)
        return 0;
    // The ledger knows a row by its saved number, not by its working number. A row that has not
    // been saved yet has 0 here and is refused before any query runs.
    const auto row = static_cast<int32_t>(g_kshTmpD.parRcd);
    if (row == 0 || !ReadSavedSum(row)) {
        rt::XMessBoxStr(kTitle, "%s", 0, 0, "Проведение строки с нулевой суммой не может быть выполнено!");
        return 0;
    }
    const rt::EnvLinkScope link;
    const ModuleStateByte state(kPostingState);
    obligations::KeptSite site;
    uint8_t currency = NationalCurrency();
    MeroFD currencyField = obligations::StoredField("pCurrency", nullptr, &currency, obligations::kInt8);
    // DistrPostingSum() points at g_distrPosting.sumRsp, so the call below gets access to the sum
    // just read. Keeping the value and writing it back makes sure that the saved sum is what
    // remains, whatever the call leaves there.
    const int64_t saved = g_distrPosting.sumRsp;
    f_GetValSm_(&currencyField, DistrPostingSum(), nullptr);
    g_distrPosting.sumRsp = saved;
    if (obligations::CentralManagement()) site.Set(OrganisationSite());
    // Without a default place the handle is 0. The automatic generation is then skipped, but the
    // editor still opens and gets the zero handle.
    obligations::StoragePlace place = DefaultRowStoragePlace().value_or(obligations::StoragePlace{});
    if (place.handle != 0) KshDistrAutoPostRow(place.handle);
    // Loading follows the automatic generation. Placed before it, the load would take the row's
    // state from before its postings were generated.
    f_Entry_Load_(kDistrDocCode, g_distr.rcd, 0, row);
    const uint16_t date = RowPostingDate();
    // Mode 0 opens the editor with kNewMode (3) and any other mode with kViewMode (0). The handle
    // is passed by address, and StoreEditedRow below uses whatever value it holds after the editor
    // closes.
    const int answer = f_Entry_EditOpr_(static_cast<uint32_t>(mode != 0 ? kViewMode : kNewMode), kDistrDocCode,
                                        const_cast<char*>(""), date, currency, 0, nullptr, &g_editedSumField,
                                        g_distr.cmt, kOperationKind, &place.handle, nullptr, g_distr.rcd, row);
    estimates::CountGeneratedPostings(&g_editedSumField);
    // Both a non-zero answer and a non-zero sum are needed to store. Otherwise nothing goes to the
    // ledger, yet the caller still gets the editor's answer.
    if (answer != 0 && g_editedSum != 0) StoreEditedRow(row, date, place.handle);
    return answer;
}

// The calls are paired: f_Entry_Link_ with f_Entry_EndUse_, which runs in every case, and
// f_Entry_Trans_ with f_Entry_Collapse_, which runs only if the former succeeded. A break leaves
// just the loop, so both closing calls still happen. The answer is 0 also when the transaction was
// refused or no row was found; 2 comes only from the user's break.
int KshDistrAutoPostRow(int32_t handle) {
    static rt::Proxy<peldor::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<peldor::f_Entry_Trans_> f_Entry_Trans_;
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    static rt::Proxy<peldor::f_Entry_Collapse_> f_Entry_Collapse_;
    static rt::Proxy<peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    obligations::StoragePlace place{handle, 0};
    obligations::OperateStoragePlace(place);
    f_Entry_Link_(0);
    int result = 0;
    if (f_Entry_Trans_(handle, 0) != 0) {
        const uint16_t date = ServerDate();
        // This kind takes the row of KshTmpD_ParRcd, but the row filter still applies. A current
        // row outside the filter gives an empty loop.
        DistrPostingRows rows(DistrRows::kOne, date);
        if (rows.Run()) {
            rt::XInitIndicDfm("Ждите. Идет формирование ...", static_cast<int32_t>(rows.Count()));
            while (rows.Next()) {
                // The break is checked before the row's clearing call, so it falls between rows
                // and never between clearing and generating.
                if (obligations::StopRequested()) {
                    result = 2;
                    break;
                }
                // Clearing comes before generating, and both use the same document code and row
                // number. In the opposite order the clearing would hit the postings just made.
                f_Entry_ClearPrwFull_(handle, kDistrDocCode, 0, 1, place.KeepFlag(), rows.row());
                obligations::OperateStoragePlace(place);
                // rows.Next() has just refilled sumRsp, so this copy has to be taken anew for each
                // row.
                g_operationSum = g_distrPosting.sumRsp;
                f_Entry_GenPrw_(handle, &g_operationSumField, NationalCurrency(), date, nullptr, 0, kDistrDocCode, 0,
                                rows.row(), 0, 0);
            }
            // Reached both after the last row and after a break, and only where the indicator was
            // opened.
            CIndic::Close();
        }
        f_Entry_Collapse_(kDistrDocCode, 0);
    }
    f_Entry_EndUse_(handle);
    return result;
}

}  // namespace velta::network
