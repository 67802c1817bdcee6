#include "payment_groups.h"

#include "obligation_tables.h"
#include "result_field.h"
#include "statements.h"
#include "table_walk.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

constexpr uint32_t kById = 2;  // the distinct ids of a group set, ascending

// One walk over the distinct ids linked to a document: the key names the document, the id field
// receives the ids.
struct GroupWalk {
    const obligations::Statement& statement;
    const char* keyName;
    const char* idName;
    int32_t document = 0;
    int32_t current = 0;
};

GroupWalk g_obligationsOfBank{sql::kGroupObligations, "RfoGrp_BnkRcd", "RfoGrp_FinRcd"};
GroupWalk g_banksOfObligation{sql::kGroupBankDocuments, "RfoGrp_FinRcd", "RfoGrp_BnkRcd"};

// The walks take turns on one query, prepared and closed within each step.
rt::TSimpleQuery g_groupQuery;

int32_t& IdOf(MeroFD* field) { return *static_cast<int32_t*>(field->storage); }

// The link fields serve as parameters and results; the row buffer of RfoGrp is the caller's again
// afterwards.
class KeptGroupRow {
public:
    KeptGroupRow() : kept_(ob::g_rfoGrp) {}
    ~KeptGroupRow() { ob::g_rfoGrp = kept_; }
    KeptGroupRow(const KeptGroupRow&) = delete;
    KeptGroupRow& operator=(const KeptGroupRow&) = delete;

private:
    ob::RfoGrpRecord kept_;
};

// Continues the walk after its current id; the first step (current 0) starts at the lowest.
int32_t Step(GroupWalk& walk, int32_t document, uint8_t first) {
    if (first != 0) {
        walk.current = 0;
        walk.document = document;
    }
    if (walk.document == 0) return walk.current;
    const KeptGroupRow kept;
    MeroFD* key = FieldOf(ob::g_rfoGrpTable, walk.keyName);
    MeroFD* id = FieldOf(ob::g_rfoGrpTable, walk.idName);
    g_groupQuery.Params().Add(key);
    g_groupQuery.Fields().Add(id);
    bool read = g_groupQuery.Prepare(walk.statement.name, walk.statement.text, 1) != 0;
    if (read) {
        IdOf(key) = walk.document;
        read = g_groupQuery.Execute() != 0;
    }
    if (read) {
        TableDescr* rows = g_groupQuery.DataSet();
        rt::XDefineIndex(rows, kById, walk.idName);
        rt::XSelectIndex(rows, kById);
        IdOf(id) = walk.current;
        read = (walk.current != 0 ? rt::XGetKey(rows, __FILE_NAME__, __LINE__) : rt::XTop(rows)) != 0 &&
               rt::XNext(rows) != 0;
    }
    walk.current = read ? IdOf(id) : 0;
    // An ended walk stays ended until its next first step: starting over would never let a
    // caller's loop end.
    if (walk.current == 0) walk.document = 0;
    g_groupQuery.Close();
    return walk.current;
}

}  // namespace

// A link is matched by its article when one is given, else by its card; with neither, by nothing.
MeroFD* f_Fb_Grp_GetSm_(int32_t obligation, int32_t bankDocument, int32_t article, int32_t card) {
    static ResultField result("pFBRet", kTypeSum, 8, kSumDecimals);
    MeroFD* sum = result.Emptied();
    const KeptGroupRow kept;
    rt::TSimpleQuery query;
    for (const char* name : {"RfoGrp_FinRcd", "RfoGrp_BnkRcd", "RfoGrp_ArtRcd", "RfoGrp_AnlRcd"})
        query.Params().Add(FieldOf(ob::g_rfoGrpTable, name));
    MeroFD* linkSum = FieldOf(ob::g_rfoGrpTable, "RfoGrp_Sm");
    query.Fields().Add(linkSum);
    if (query.Prepare(sql::kGroupSum.name, sql::kGroupSum.text, 1) != 0) {
        ob::g_rfoGrp.finRcd = obligation;
        ob::g_rfoGrp.bnkRcd = bankDocument;
        ob::g_rfoGrp.artRcd = article;
        ob::g_rfoGrp.anlRcd = static_cast<uint32_t>(card);
        if (query.Execute() != 0 && rt::XTop(query.DataSet()) != 0 && rt::XNext(query.DataSet()) != 0) {
            rt::XPushFld(linkSum);
            rt::XPopFld(sum);
        }
    }
    query.Close();
    return sum;
}

int32_t f_Fb_Grp_GetFin_(int32_t bankDocument, uint8_t first) { return Step(g_obligationsOfBank, bankDocument, first); }

int32_t f_Fb_Grp_GetBnk_(int32_t obligation, uint8_t first) { return Step(g_banksOfObligation, obligation, first); }

}  // namespace velta::keltrin
