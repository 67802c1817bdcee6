/*
 * Rebuilds the list of documents a flow pays. LoadFlowAccounts drops the earlier rows, runs the
 * query and passes each fetched row to StoreRow, which brings its sums into the flow's currency
 * and writes it to the base and to the station's table. Sums and rates are handled as integers at
 * 8 decimals and rounded to the currency's own decimals at the end. The query fills shared buffers
 * (g_flowAccount, g_named and the AccPlt record), so a row must be finished before the next is
 * fetched.
 */
#include "paid_documents.h"

#include <vector>

#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/oskeld.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "work_bases.h"

namespace velta::dobrant {

namespace {

namespace ob = obligations;

constexpr int kExactDecimals = 8;
constexpr int64_t kOne = 100'000'000;  // 1 at 8 decimals
constexpr uint8_t kContract = 2;
constexpr int kOperationSumForFlow = 4;
constexpr uint32_t kNumberIndex = 2;

// The named fields the statement binds and fills besides the document's.
struct Named {
    uint8_t type;
    uint8_t movement;
    uint8_t nationalCurrency;
    uint8_t nationalQuotation;
    uint8_t documentQuotation;
    int64_t flow;
    uint16_t documentDate;
    int64_t newRate;
};
Named g_named;
MeroFD g_namedFields[] = {
    ob::StoredField("sType", nullptr, &g_named.type, ob::kByte),
    ob::StoredField("sMov", nullptr, &g_named.movement, ob::kByte),
    ob::StoredField("sQzIVal", nullptr, &g_named.nationalCurrency, ob::kByte),
    ob::StoredField("sQzIValKot", nullptr, &g_named.nationalQuotation, ob::kByte),
    ob::StoredField("sValKotDoc", nullptr, &g_named.documentQuotation, ob::kByte),
    ob::StoredField("sRcd", nullptr, &g_named.flow, ob::kInt64),
    ob::StoredField("sDatDoc", nullptr, &g_named.documentDate, ob::kDate),
    DataField("NewValCur", &g_named.newRate, ob::kSum, 0, kExactDecimals),
};
// Positions in g_namedFields; the order of both lists must match.
enum NamedField : size_t { kType, kMovement, kNational, kNationalQuotation, kDocQuotation, kFlow, kDocDate, kNewRate };

int64_t Pow10(int n) {
    int64_t value = 1;
    while (n-- > 0) value *= 10;
    return value;
}

// An 8-decimal value at the field's scale.
int64_t Exact(const MeroFD& field) {
    // The storage must be a 64-bit integer. A field of 2 decimals holding 15000 (150.00) is
    // multiplied by 10^6 and gives 15000000000; digits beyond the eighth decimal are cut off, not
    // rounded.
    const int64_t value = *static_cast<const int64_t*>(field.storage);
    return field.decimals >= kExactDecimals ? value / Pow10(field.decimals - kExactDecimals)
                                            : value * Pow10(kExactDecimals - field.decimals);
}

// Half away from zero, as the value stack rounds.
int64_t RoundTo(int64_t value, int decimals) {
    // The result stays at 8 decimals. For 1.235 and 2 decimals, 123500000 splits by the step
    // 1000000 into 123 and a rest of 500000; twice the rest reaches the step, so the result is
    // 124000000, and -1.235 gives -124000000. Decimals below 0 or from 8 up leave the value as it
    // is.
    if (decimals >= kExactDecimals || decimals < 0) return value;
    const int64_t step = Pow10(kExactDecimals - decimals);
    int64_t whole = value / step;
    const int64_t rest = value % step;
    if (2 * (rest < 0 ? -rest : rest) >= step) whole += value < 0 ? -1 : 1;
    return whole * step;
}

// value × rate / newRate, 0 without a new rate.
int64_t Convert(int64_t value, int64_t rate, int64_t newRate) {
    if (newRate == 0) return 0;
    // The product needs 128 bits: 1000 × 100 at 8 decimals each is 10^21, beyond 64 bits. Dividing
    // by a rate of the same scale brings the result back to 8 decimals, so 100 at rate 3 with a
    // new rate of 2 gives 150.
    const __int128 product = static_cast<__int128>(value) * rate;
    __int128 quotient = product / newRate;
    const __int128 rest = product % newRate;
    // Rounds half away from zero. The direction is taken from the signs of the product and the new
    // rate, because a quotient of 0 carries no sign.
    if (2 * (rest < 0 ? -rest : rest) >= (newRate < 0 ? -newRate : newRate))
        quotient += (product < 0) != (newRate < 0) ? -1 : 1;
    return static_cast<int64_t>(quotient);
}

// The rate the document's sums are converted at.
int64_t ConversionRate(const PaidFlow& flow, uint8_t docType) {
    static rt::Proxy<decl::dezorav::f_GetCurs_> f_GetCurs_;
    const int64_t own = Exact(*flow.rate);
    // Document types 0, 1, 5 and 6 take the rate of the flow's date, others that of the document's
    // date. The flow's own rate stands when its quotation kind is 0, when a document of another
    // type has a quotation of its own, or when f_GetCurs_ answers 0.
    const bool byFlowDate = docType == 0 || docType == 1 || docType == 5 || docType == 6;
    if (flow.quotationKind == 0 || (!byFlowDate && g_named.documentQuotation != 0)) return own;
    const uint16_t date = byFlowDate ? flow.date : g_named.documentDate;
    return f_GetCurs_(&flow.currency, flow.quotationKind, date, &g_namedFields[kNewRate]) != 0 ? g_named.newRate : own;
}

int64_t StillToPay(const PaidFlow& flow) {
    static rt::Proxy<decl::oskeld::f_DogShhLoadSm_> f_DogShhLoadSm_;
    static rt::Proxy<decl::oskeld::f_DogOp_Find_> f_DogOp_Find_;
    FlowAccount& a = g_flowAccount;
    // For documents other than contracts a.toPay still holds the fetched value here, and the
    // difference may be negative. StoreRow then overwrites a.toPay with the answer, so this can be
    // asked only once per row.
    if (a.docType != kContract) return a.sum - a.toPay;
    int64_t rest = 0;
    if (a.operation != 0) {
        // This call is given the FlwAcc_Sm field, so a.sum is read only after it.
        f_DogShhLoadSm_(static_cast<int32_t>(a.operation), kOperationSumForFlow, flow.record,
                        FlowAccountField("FlwAcc_Sm"), 0);
        decl::oskeld::ContractOperation operation{};
        f_DogOp_Find_(static_cast<int32_t>(a.operation), &operation);
        // The operation's paid sum has fewer decimals and is scaled up to 8 before it is
        // subtracted.
        rest = a.sum - operation.paid * Pow10(kExactDecimals - ob::kSumDecimals);
    } else {
        rest = a.sum - a.paid;
    }
    // A contract paid beyond its sum has nothing left to pay, not a negative rest.
    return rest < 0 ? 0 : rest;
}

void StoreRow(const PaidFlow& flow, uint32_t number, int decimals) {
    FlowAccount& a = g_flowAccount;
    MeroFD& settledSum = *ob::FieldOf(ob::g_accPltTable, "AccPlt_Sm");
    const int64_t settledRate = Exact(*ob::FieldOf(ob::g_accPltTable, "AccPlt_ValCur"));
    // Has to come before the conversion, as it works on a.sum in the document's currency; the sum
    // and the rest are then converted separately.
    a.toPay = StillToPay(flow);
    const int64_t newRate = ConversionRate(flow, a.docType);
    a.rate = settledRate;
    const bool sameCurrency = a.currency == flow.currency;
    if (!sameCurrency) {
        a.sum = Convert(a.sum, a.rate, newRate);
        a.toPay = Convert(a.toPay, a.rate, newRate);
    }
    a.sum = RoundTo(a.sum, decimals);
    a.toPay = RoundTo(a.toPay, decimals);
    int64_t settled = Exact(settledSum);
    // The settled sum of a return is kept as a positive amount; for other flows the sign stays.
    if (flow.isReturn && settled < 0) settled = -settled;
    a.paid = RoundTo(sameCurrency ? settled : Convert(settled, settledRate, newRate), decimals);
    // Set kind 0 is one of the two values DropFlowRows looks for when it clears rows at the next
    // load.
    a.setKind = 0;
    a.saveState = 1;
    a.npp = number;
    if (a.rate == 0) a.rate = kOne;
    // The same buffer is written twice, first as the base's row and then, with station and flow
    // set, as the station's row.
    rt::XInsert(&g_flowAccountsBase);
    InsertFlowAccount(flow.record, number);
}

// The base's rows of set kind 0 and recalculation state 0 go; others stay.
void DropFlowRows() {
    TableDescr* base = &g_flowAccountsBase;
    // Bookmarks are collected in a first pass and the rows deleted in a second, so that deleting
    // does not disturb the scan.
    std::vector<int64_t> marks;
    for (rt::XTop(base); rt::XNext(base) != 0;)
        if (g_flowAccount.setKind == 0 && g_flowAccount.recalcState == 0) marks.push_back(rt::XBookmark(base));
    for (int64_t mark : marks)
        if (rt::XGotoBookmark(base, mark) != 0) rt::XDelete(base);
    rt::XTop(base);
    // Empties the buffer, so that values of the last row read do not carry over into the load.
    rt::XClearRecord(base);
}

void DropStationRows(int32_t flow) {
    static rt::Proxy<decl::dezorav::f_DelTblValue_> f_DelTblValue_;
    // Station and flow are the values the deletion is given through its two fields, so they must
    // be in the buffer before the call.
    g_flowAccount.station = rt::XGetStation();
    g_flowAccount.flow = static_cast<uint32_t>(flow);
    f_DelTblValue_(&g_flowAccountsTable, FlowAccountField("FlwAcc_CdSt"), FlowAccountField("FlwAcc_RcdFlw"), 0);
}

}  // namespace

bool LoadFlowAccounts(const PaidFlow& flow) {
    static rt::Proxy<decl::dezorav::f_GetAccMn_> f_GetAccMn_;
    TableDescr* base = &g_flowAccountsBase;
    // Index and position are saved first because dropping and inserting rows move the table; both
    // are put back at the end.
    const uint32_t index = rt::XCurIndex(base);
    const int64_t position = rt::XBookmark(base);
    DropFlowRows();
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Clears what an earlier load left. The type and the national quotation are not set
    // afterwards, so the statement gets 0 for both.
    g_named = {};
    g_named.movement = flow.movement;
    g_named.flow = flow.record;
    g_named.nationalCurrency = info != nullptr ? info->nationalCurrency : 0;
    DropStationRows(flow.record);
    auto f = FlowAccountField;
    ob::NamedQuery rows(sql::kPaidDocuments,
                        {&g_namedFields[kType], &g_namedFields[kFlow], &g_namedFields[kMovement],
                         &g_namedFields[kNational], &g_namedFields[kNationalQuotation]},
                        {f("FlwAcc_CType"),
                         f("FlwAcc_AccStt"),
                         f("FlwAcc_TypDoc"),
                         f("FlwAcc_Rcd"),
                         f("FlwAcc_OprRcd"),
                         f("FlwAcc_Dat"),
                         f("FlwAcc_Nmr"),
                         f("FlwAcc_NmrE"),
                         f("FlwAcc_Val"),
                         f("FlwAcc_ValCur"),
                         f("FlwAcc_Sm"),
                         f("FlwAcc_SmPay"),
                         f("FlwAcc_SmKOp"),
                         f("FlwAcc_SvStt"),
                         f("FlwAcc_LockStt"),
                         f("FlwAcc_DogRcd"),
                         f("FlwAcc_DogRcdO"),
                         ob::FieldOf(ob::g_accPltTable, "AccPlt_Sm"),
                         ob::FieldOf(ob::g_accPltTable, "AccPlt_ValCur"),
                         &g_namedFields[kDocDate],
                         &g_namedFields[kDocQuotation]});
    const int decimals = f_GetAccMn_(flow.currency);
    uint32_t number = 0;
    if (rows.Run())
        while (rows.Next()) StoreRow(flow, ++number, decimals);
    if (rt::XHasIndex(base, kNumberIndex) == 0) rt::XDefineIndex(base, kNumberIndex, "FlwAcc_Npp");
    rt::XTop(base);
    rt::XSelectIndex(base, index);
    // The index is selected before the position is restored; without a saved bookmark the table
    // stays at its top.
    if (position != 0) rt::XGotoBookmark(base, position);
    return number > 0;
}

// Writes whatever g_flowAccount holds, so the caller fills the other values first. A refused
// record leaves the buffer untouched.
bool InsertFlowAccount(int32_t flow, uint32_t number) {
    static rt::Proxy<decl::dezorav::f_InsTblValue_> f_InsTblValue_;
    if (flow == -1) return false;
    g_flowAccount.station = rt::XGetStation();
    g_flowAccount.flow = static_cast<uint32_t>(flow);
    // StoreRow has already replaced a zero rate; this covers other callers.
    if (g_flowAccount.rate == 0) g_flowAccount.rate = kOne;
    g_flowAccount.npp = number;
    return f_InsTblValue_(&g_flowAccountsTable) != 0;
}

}  // namespace velta::dobrant
