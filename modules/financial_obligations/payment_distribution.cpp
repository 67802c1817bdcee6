/*
 * Spreads a payment's amount over the obligation's KEKV lines and rewrites the document's FDocSPay
 * rows to match. ReadLines binds its parameters through global record buffers and copies each
 * query row out of the shared g_row; DistributeBnkDocSPay then walks those copies in order,
 * shrinking a pool, and WriteLine replaces one article's row at a time. The obligation is not an
 * argument: RubFin_Rcd has to be set before the call.
 */
#include "payment_distribution.h"

#include <algorithm>
#include <vector>

#include "messages.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "payment_links.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/boxes.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {

namespace {

namespace ob = obligations;
using ob::StoredField;

// One KEKV line of the obligation as the document sees it.
struct LineRow {
    int32_t article;
    int32_t dictionary;
    int64_t carried;     // the document's amount for the article
    int64_t lineSum;     // the line's amount
    int64_t paid;        // paid by other payments
    int64_t rest;        // unpaid, never below 0
    int64_t carriedAll;  // everything the document carries of the kind
    // Kept apart from the amount, so WriteLine knows there is a row to delete even where carried
    // is 0.
    int8_t carries;      // the document has rows of the article
    // 0 makes the distribution give the line's carried amount back to the pool.
    int32_t obligations;
};
LineRow g_row;

// The fields point into g_row, so a fetched row overwrites the one before.
MeroFD g_rowFields[] = {
    StoredField("FDocSPay_Art", nullptr, &g_row.article, ob::kInt32),
    StoredField("FDocSPay_CdSpr", nullptr, &g_row.dictionary, ob::kInt32),
    StoredField("FDocSPay_Sm", nullptr, &g_row.carried, ob::kSum),
    StoredField("RubFKEK_Sm", nullptr, &g_row.lineSum, ob::kSum),
    StoredField("RubFKEK_SmOpl", nullptr, &g_row.paid, ob::kSum),
    StoredField("RubFKEK_SmRest", nullptr, &g_row.rest, ob::kSum),
    StoredField("RubKEK_OwP", nullptr, &g_row.carriedAll, ob::kSum),
    StoredField("RubFKEK_Smb", nullptr, &g_row.carries, ob::kInt8),
    StoredField("cntFinOb", nullptr, &g_row.obligations, ob::kInt32),
};

constexpr Bilingual kTitle = {"Внимание", "Увага!"};
constexpr Bilingual kDistributed = {"В П/П создана разноска по ст. ДДС, на сумму %D",
                                    "В П/Д створена розноска по ст. РГК, на суму %D"};

std::vector<LineRow> ReadLines(int16_t kind, int32_t document) {
    MeroFD* const kindField = ob::FieldOf(ob::g_fDocSPayTable, "FDocSPay_CdDoc");
    MeroFD* const documentField = ob::FieldOf(ob::g_fDocSPayTable, "FDocSPay_Rcd");
    ob::g_fDocSPay.cdDoc = kind;
    ob::g_fDocSPay.rcd = document;
    ob::NamedQuery query(sql::kKekvLinesForPayment, {documentField, kindField, &ob::g_rubFinRcdField},
                         {&g_rowFields[0], &g_rowFields[1], &g_rowFields[2], &g_rowFields[3], &g_rowFields[4],
                          &g_rowFields[5], &g_rowFields[6], &g_rowFields[7], &g_rowFields[8]});
    // The rows are copied out before the first write, since WriteLine changes FDocSPay rows.
    std::vector<LineRow> lines;
    if (query.Run())
        while (query.Next()) lines.push_back(g_row);
    return lines;
}

bool WriteLine(int16_t kind, int32_t document, const LineRow& line, int64_t amount) {
    // The old row goes first, so the insert replaces it; a new amount of 0 leaves the article
    // without a row.
    if (line.carries != 0 && !DeleteFDocSPay(kind, document, line.article)) return false;
    if (amount == 0) return true;
    ob::g_fDocSPay = {kind, document, line.article, line.dictionary, amount};
    return rt::XInsert(&ob::g_fDocSPayTable) != 0;
}

void ShowDistributed(int64_t distributed) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static int64_t value;
    static MeroFD valueField = StoredField("pSmAdd", nullptr, &value, ob::kSum);
    f_GetValSm_(nullptr, &valueField, nullptr);
    // Set after the call, which gets the same field, so the message shows the distributed sum
    // whatever the call left there.
    value = distributed;
    rt::XMessBoxStr(InLanguage(kTitle), InLanguage(kDistributed), 0, 0, &valueField);
}

}  // namespace

bool DistributeBnkDocSPay(int16_t kind, int32_t document, MeroFD* amount) {
    rt::ScopeRecBuf keepBuffer(&ob::g_fDocSPayTable);
    const std::vector<LineRow> lines = ReadLines(kind, document);
    int64_t pool = *static_cast<const int64_t*>(amount->storage);
    if (!lines.empty()) pool -= lines.front().carriedAll;
    int64_t distributed = 0;
    for (const LineRow& line : lines) {
        int64_t carried = line.carried;
        if (line.obligations == 0 && line.carries != 0) {  // a free document's rows are spread anew
            pool += carried;
            carried = 0;
        }
        // With 100 to spread, 30 already carried and nothing given back, the pool is 70; rests of
        // 50 and 40 then get 50 and 20. A pool below 0 gives no share.
        const int64_t share = pool > 0 ? std::min(line.rest, pool) : 0;
        pool -= share;
        distributed += share;
        if (!WriteLine(kind, document, line, carried + share)) return false;
    }
    if (distributed > 0) ShowDistributed(distributed);
    return true;
}

}  // namespace velta::brasko
