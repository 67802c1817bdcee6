/*
 * Forms and deletes the bank flow documents of a distribution's rows, together with the link
 * records that tie each document to its row. KshDistrMakeStatements reads the rows that fit the
 * chosen object, passes over those already linked and hands the rest to MakeFlowDoc, while the
 * delete functions find links and hand them to DeleteLinkedFlow. Both helpers use one transaction
 * per row, so a failed row does not undo the others. The distribution has to be in g_distr before
 * documents are formed, because the fund, number and date come from there.
 */
#include "distribution_bank.h"

#include "distribution_posting_support.h"
#include "distribution_store.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/gandur.h"
#include "velta/abi/procs/norgan.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::kInt16;
using obligations::kInt32;
using obligations::kInt64;
using obligations::kSum;
using obligations::NamedQuery;
using obligations::StoredField;
using obligations::TextField;

constexpr int16_t kPaymentDocument = 1;
constexpr int16_t kReceiptDocument = 502;
constexpr int kPaymentOperation = 1;
constexpr int kReceiptOperation = 18;
constexpr int kExpense = 0;
constexpr int kIncome = 1;
constexpr int32_t kPayingAccount = 22;
constexpr int32_t kReceivingAccount = 21;
constexpr uint8_t kFlowState = 6;
constexpr int64_t kRateOne = 100'000'000;  // 1 with the rate's 8 decimals
constexpr uint8_t kRateDecimals = 8;
constexpr size_t kPurposeChars = 250;

int32_t Site() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? static_cast<int32_t>(info->site) : 0;
}

bool MultiSite() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->multiSite != 0;
}

// The parameters that pick the site's accounts of the distribution's fund and of a kind.
struct AccountParams {
    // The fund is taken from g_distr and not looked up by the number passed in, so both have to
    // mean the same distribution. A fond of 0 asks for fund 1, any other value for fund 7.
    AccountParams(int32_t distribution, bool receiving)
        : document(distribution),
          site(Site()),
          fund(g_distr.fond == 0 ? 1 : 7),
          type(receiving ? kReceivingAccount : kPayingAccount),
          onlySites(receiving && MultiSite() ? 1 : 0) {}
    int32_t document;
    int32_t site;
    int32_t fund;
    int32_t type;
    // Is 1 when receiving on a multi-site installation, else 0. KshDistrMakeStatements passes it
    // to its query, while StatementObjects gives the other four parameters.
    int32_t onlySites;
    // The fields hold the addresses of the members above, so an object of this type is used where
    // it was built; the fields of a copy would still point at the original.
    MeroFD fields[5] = {DataField("Distr_Rcd", &document, kTypeInt32), DataField("pCdSte", &site, kTypeInt32),
                        DataField("pFund", &fund, kTypeInt32), DataField("pSchType", &type, kTypeInt32),
                        DataField("pOnlySites", &onlySites, kTypeInt32)};
};

// One row of the statement rows with its partner's main account.
struct StatementRow {
    int64_t rcd;
    int64_t sum;
    char account[TextBytes(30)];
    int32_t partner;
    char partnerCode[TextBytes(30)];
    char partnerName[TextBytes(255)];
    char partnerAccount[TextBytes(30)];
    char bankMfo[TextBytes(16)];
};

struct RowCodes {
    char kekv[TextBytes(10)];
    char kpkv[TextBytes(50)];
    char kdb[TextBytes(20)];
};

// False also when the query finds no record for the row, and MakeFlowDoc then stops before it
// opens a transaction.
bool ReadRowCodes(int64_t row, RowCodes& codes) {
    MeroFD rowField = DataField("pRowRcd", &row, kTypeInt64);
    MeroFD results[] = {TextField("pKekvCd", nullptr, codes.kekv), TextField("pKpkvCd", nullptr, codes.kpkv),
                        TextField("pKdb", nullptr, codes.kdb)};
    NamedQuery query(sql::kStatementRowCodes, {&rowField}, {&results[0], &results[1], &results[2]});
    return query.Run() && query.Next();
}

// The link is written in the flow document's transaction: a link that fails takes the document back,
// so the row is never left paid without a link and paid again by the next run.
bool MakeFlowDoc(const StatementRow& row, const StatementChoice& choice) {
    static rt::Proxy<decl::norgan::f_LoadFlwDocEx_> f_LoadFlwDocEx_;
    // The paying object alone decides the direction, and with it the document kind, the operation,
    // the movement and the object handed to NORGAN.
    const bool paying = choice.payingObject != 0;
    RowCodes codes{};
    if (!ReadRowCodes(row.rcd, codes)) return false;
    const std::string purpose = DistrFlowPurpose(g_distr.num, g_distr.dt, codes.kpkv, codes.kdb, codes.kekv);
    char number[TextBytes(20)] = "";
    // The form accepts a longer number; the document gets its first 20 characters.
    rt::XStrCopy(number, choice.number.c_str(), 20);
    int64_t sum = row.sum;
    int64_t rate = kRateOne;
    MeroFD sumField = StoredField("DstrDet_Sum", nullptr, &sum, kSum);
    MeroFD rateField = DataField("pRate", &rate, kTypeSum, 0, kRateDecimals);
    // The statement reports its own failure; the transaction, the record number and the host's
    // module only note theirs.
    rt::TableTransaction transaction(&g_kshDistrInFlowTable);
    if (!obligations::Saved(transaction.IsOpen())) return false;
    int32_t flow = 0;
    {
        // The state is meant for the NORGAN call alone, and the braces end this object's life
        // before the link is written.
        const ModuleStateByte state(kFlowState);
        flow = f_LoadFlwDocEx_(paying ? kPaymentDocument : kReceiptDocument, choice.date, row.account,
                               paying ? kPaymentOperation : kReceiptOperation, 0, g_distr.dt, number, row.partner,
                               row.partnerCode, row.partnerName, row.partnerAccount, row.bankMfo, &sumField,
                               NationalCurrency(), &rateField, purpose.c_str(), paying ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, paying ? choice.payingObject : choice.receivingObject, 0, 0);
    }
    if (!obligations::Saved(flow != 0)) return false;
    // The link's own number starts as 0 and is drawn below, before the insert runs. The movement
    // stored here is what KshDistrFlowLinkExists later asks for.
    g_distrInFlow = {0, row.rcd, flow, paying ? kExpense : kIncome};
    NamedQuery insert(sql::kInsertFlowLink, {}, {});
    for (MeroFD* const* field = g_kshDistrInFlowTable.fields; *field != nullptr; ++field) insert.Params().Add(*field);
    // The chain stops at the first failure and the commit comes last, so a number that can't be
    // drawn or a failed insert leaves the transaction uncommitted.
    return obligations::Saved(maltorn::s_InsertRecordPrm_(&g_kshDistrInFlowTable, VELTA_SOURCE_FILE, __LINE__) != 0) &&
           insert.Run() && obligations::Saved(transaction.Commit() != 0);
}

// GANDUR deletes the document and the link goes with it, in one transaction.
bool DeleteLinkedFlow(int64_t row, int32_t flow) {
    static rt::Proxy<decl::gandur::f_DeleteFinFlow_> f_DeleteFinFlow_;
    rt::TableTransaction transaction(&g_kshDistrInFlowTable);
    // When GANDUR refuses, the function ends before the link is touched, so the document keeps its
    // link and can be tried again later.
    if (!transaction.IsOpen() || f_DeleteFinFlow_(flow) == 0) return false;
    MeroFD rowField = DataField("pRowRcd", &row, kTypeInt64);
    MeroFD flowField = DataField("pFlowRcd", &flow, kTypeInt32);
    NamedQuery remove(sql::kDeleteFlowLink, {&rowField, &flowField}, {});
    return remove.Run() && transaction.Commit() != 0;
}

}  // namespace

std::string DistrFlowPurpose(const char* number, uint16_t date, const char* kpkv, const char* kdb, const char* kekv) {
    char shownDate[TextBytes(40)] = "";
    rt::XSPrintf(shownDate, sizeof shownDate, "%v", static_cast<int>(date));
    std::string purpose = std::string("Розподіл № ") + number + " від " + shownDate + " КПКВ " + kpkv;
    // A row without a KDB leaves that part out, while the KPKV and KEKV labels are written even
    // when their codes are empty.
    if (kdb[0] != '\0') purpose += std::string(" КДБ ") + kdb;
    purpose += std::string(" КЕКВ ") + kekv;
    char cut[TextBytes(kPurposeChars)] = "";
    // The cut drops the end of the text, so an overlong number or code costs the KEKV part first.
    rt::XStrCopy(cut, purpose.c_str(), kPurposeChars);
    return cut;
}

std::vector<StatementObject> StatementObjects(int32_t distribution, bool receiving) {
    AccountParams params(distribution, receiving);
    char name[TextBytes(255)] = "";
    int16_t record = 0;
    char account[TextBytes(30)] = "";
    MeroFD results[] = {TextField("Ou_Nm", nullptr, name), StoredField("Ou_Rcd", nullptr, &record, kInt16),
                        TextField("CrtSchSch", nullptr, account)};
    NamedQuery query(receiving ? sql::kReceivingObjects : sql::kPayingObjects,
                     {&params.fields[0], &params.fields[1], &params.fields[2], &params.fields[3]},
                     {&results[0], &results[1]});
    // The account column belongs to the receiving statement alone. The account read here comes
    // back in the StatementChoice and filters the rows there.
    if (receiving) query.Results().Add(&results[2]);
    std::vector<StatementObject> objects;
    if (!query.Run()) return objects;
    while (query.Next()) objects.push_back({name, record, receiving ? account : ""});
    return objects;
}

int KshDistrMakeStatements(int32_t distribution, const StatementChoice& choice) {
    // The same test as in MakeFlowDoc, so the rows selected and the documents formed agree on the
    // direction. If both objects were set, the paying one would win.
    const bool receiving = choice.payingObject == 0;
    AccountParams params(distribution, receiving);
    // Next refills this one buffer, so a row's document has to be finished before the next row is
    // read.
    StatementRow row{};
    MeroFD results[] = {
        StoredField("DstrDet_Rcd", nullptr, &row.rcd, kInt64), StoredField("DstrDet_Sum", nullptr, &row.sum, kSum),
        TextField("CrtSch_Sch", nullptr, row.account),         StoredField("Ptn_Rcd", nullptr, &row.partner, kInt32),
        TextField("Ptn_Cd", nullptr, row.partnerCode),         TextField("Ptn_Nm", nullptr, row.partnerName),
        TextField("PtnSch_Nsc", nullptr, row.partnerAccount),  TextField("Bank_MFO", nullptr, row.bankMfo)};
    NamedQuery rows(sql::kStatementRows,
                    {&params.fields[0], &params.fields[1], &params.fields[2], &params.fields[3], &params.fields[4]},
                    std::span<MeroFD>(results));
    if (!rows.Run()) return 0;
    int formed = 0;
    while (rows.Next()) {
        if (row.sum == 0) continue;
        // Incoming documents belong to one chosen object, so rows on another account are left for
        // a run with the object of that account.
        if (receiving && choice.account != row.account) continue;
        // With sums 500, 0 and 300 and an expense link already on the third row, a paying run
        // forms one document, for 500. A repeated run then finds that link too and returns 0.
        if (KshDistrFlowLinkExists(row.rcd, receiving ? kIncome : kExpense) != 0) continue;
        // A failed row does not stop the loop, and the result stays 1 once a document has been
        // formed.
        if (MakeFlowDoc(row, choice)) formed = 1;
    }
    return formed;
}

// The flag behind partial is raised here but not cleared, so the caller sets it to 0 first. It is
// raised by any failed step of DeleteLinkedFlow, including the deletion of the link and the
// commit. A distribution without links gives 0 and leaves the flag alone.
int KshDistrDeleteStatements(int32_t distribution, int* partial) {
    int32_t document = distribution;
    int64_t row = 0;
    int32_t flow = 0;
    MeroFD documentField = DataField("Distr_Rcd", &document, kTypeInt32);
    MeroFD results[] = {StoredField("DstrDet_Rcd", nullptr, &row, kInt64),
                        StoredField("FlwDstr_FlowRcd", nullptr, &flow, kInt32)};
    NamedQuery links(sql::kLinkedRows, {&documentField}, std::span<MeroFD>(results));
    if (!links.Run()) return 0;
    int deleted = 0;
    while (links.Next()) {
        if (DeleteLinkedFlow(row, flow))
            deleted = 1;
        else
            *partial = 1;
    }
    return deleted;
}

// The answer 0 stands for a row without a link and for a failed query alike. The movement is not
// asked for, so the first link read is the one returned.
int32_t KshDistrRowFlow(int64_t row) {
    int32_t flow = 0;
    MeroFD rowField = DataField("pRowRcd", &row, kTypeInt64);
    MeroFD result = DataField("pFlowRcd", &flow, kTypeInt32);
    NamedQuery query(sql::kRowFlow, {&rowField}, {&result});
    return query.Run() && query.Next() ? flow : 0;
}

// The movement is part of the question: an expense link on a row does not keep an income document
// from being formed for the same row.
int KshDistrFlowLinkExists(int64_t row, int movement) {
    int32_t links = 0;
    MeroFD rowField = DataField("pRowRcd", &row, kTypeInt64);
    MeroFD movementField = DataField("pMot", &movement, kTypeInt32);
    MeroFD result = DataField("pLinks", &links, kTypeInt32);
    NamedQuery query(sql::kFlowLinkExists, {&rowField, &movementField}, {&result});
    return query.Run() && query.Next() && links != 0 ? 1 : 0;
}

// Works on one link per call, the one KshDistrRowFlow finds. The result is 0 both when there is
// none and when its deletion fails.
int KshDistrDeleteRowFlow(int64_t row) {
    const int32_t flow = KshDistrRowFlow(row);
    return flow != 0 && DeleteLinkedFlow(row, flow) ? 1 : 0;
}

}  // namespace velta::network
