/*
 * Keeps the links of the organisation being edited as rows of the workstation's own list, so that
 * the form can change them without touching stored data before the save. LoadLinks empties the
 * list and fills it anew for the three kinds, DeleteLinks works on rows the form chose, and
 * SaveLinks writes the changed kinds back in one transaction. Rows travel between statements as
 * LinkRow values, while RowsOf supplies the station and kind that keep one list apart from
 * another.
 */
#include "organisation_links.h"

#include <algorithm>
#include <string>

#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/boxes.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int8_t kStored = 0;

struct LinkRow {
    int32_t rcd;
    int32_t linked;
    int8_t operation;
};

// The workstation and the part of its rows, as every statement over KshTmpS names them.
class RowsOf {
public:
    // The two fields point at this object's own station_ and part_, so the object must outlive
    // each query using them. A copy's fields would still point into the original, which is why it
    // is passed by reference.
    explicit RowsOf(LinkKind kind)
        : station_(static_cast<int32_t>(CurrentInfo().station)),
          part_(kind),
          stationField_(DataField("prmKshStation", &station_, kTypeInt32)),
          partField_(DataField("pPart", &part_, obligations::kInt8)) {}
    MeroFD* Station() { return &stationField_; }
    MeroFD* Part() { return &partField_; }

private:
    int32_t station_;
    int8_t part_;
    MeroFD stationField_;
    MeroFD partField_;
};

// The row is taken by value so that its fields can be bound to a local copy. `more` adds
// parameters that only some statements take, such as the organisation when links are saved.
bool RunOverRow(const sql::Statement& statement, RowsOf& rows, LinkRow row, std::initializer_list<MeroFD*> more) {
    MeroFD rcdField = DataField("KshTmpS_Rcd", &row.rcd, kTypeInt32);
    MeroFD linkedField = DataField("KshTmpS_IDKls", &row.linked, kTypeInt32);
    MeroFD operationField = DataField("KshTmpS_Oper", &row.operation, obligations::kInt8);
    NamedQuery query(statement, {rows.Station(), rows.Part(), &rcdField, &linkedField, &operationField}, {});
    for (MeroFD* field : more) query.Params().Add(field);
    return query.Run();
}

// The rows of a statement reading (KshTmpS_Rcd, KshTmpS_IDKls, KshTmpS_Oper).
std::vector<LinkRow> ReadRows(const sql::Statement& statement, std::initializer_list<MeroFD*> params) {
    LinkRow row{};
    MeroFD rcdField = DataField("KshTmpS_Rcd", &row.rcd, kTypeInt32);
    MeroFD linkedField = DataField("KshTmpS_IDKls", &row.linked, kTypeInt32);
    MeroFD operationField = DataField("KshTmpS_Oper", &row.operation, obligations::kInt8);
    std::vector<LinkRow> rows;
    // The three result fields point into the single `row`, which each Next refills; push_back
    // therefore has to copy it before the next step. A statement that does not run gives an empty
    // list, as one without rows does.
    NamedQuery query(statement, params, {&rcdField, &linkedField, &operationField});
    if (query.Run())
        while (query.Next()) rows.push_back(row);
    return rows;
}

std::vector<LinkRow> WorkstationRows(LinkKind kind) {
    RowsOf rows(kind);
    return ReadRows(sql::kWorkstationLinks, {rows.Station(), rows.Part()});
}

const sql::Statement& StoredLinks(LinkKind kind) {
    return kind == kExecutorLinks    ? sql::kExecutorLinksOf
           : kind == kProgrammeLinks ? sql::kProgrammeLinksOf
                                     : sql::kKdbLinksOf;
}

// The code of the programme or KDB entry when estimate or change rows of the organisation use it
// with a non-zero sum; empty when none do.
std::string UsedCode(int32_t organisation, LinkKind kind, int32_t linked) {
    char code[TextBytes(30)] = "";
    MeroFD orgField = DataField("pIDOrg", &organisation, kTypeInt32);
    MeroFD linkedField = DataField("pIDKls", &linked, kTypeInt32);
    MeroFD codeField = DataField(kind == kProgrammeLinks ? "fKbkCd" : "fKdbNum", code, kTypeText, 30);
    NamedQuery query(kind == kProgrammeLinks ? sql::kUsedProgrammeCode : sql::kUsedKdbCode, {&orgField, &linkedField},
                     {&codeField});
    return query.Run() && query.Next() ? std::string(code) : std::string();
}

void TellUsedCodes(LinkKind kind, const std::string& codes) {
    const bool ukrainian = CurrentInfo().language == kLanguageUkrainian;
    const char* name = kind == kProgrammeLinks ? "КПКВ" : "КДБ";
    // `codes` arrives with ", " after its last code as well, and that ending separates the list
    // from the words that follow it in the message.
    if (ukrainian)
        rt::XMessBoxStr("Помилка!", "Видалення не можливо %s %sвикористовується в кошторисі", 0, 0, name,
                        codes.c_str());
    else
        rt::XMessBoxStr("Ошибка!", "Удаление невозможно %s %sиспользуеться в сметах", 0, 0, name, codes.c_str());
}

}  // namespace

bool ClearWorkstationLinks() {
    // The kind given here has no effect: only the station field is bound, so the rows of all three
    // kinds go.
    RowsOf rows(kExecutorLinks);
    NamedQuery query(sql::kClearWorkstationLinks, {rows.Station()}, {});
    return query.Run();
}

bool LoadLinks(int32_t organisation) {
    if (!ClearWorkstationLinks()) return false;
    bool loaded = true;
    for (const LinkKind kind : {kExecutorLinks, kProgrammeLinks, kKdbLinks}) {
        MeroFD orgField = DataField("pIDOrg", &organisation, kTypeInt32);
        RowsOf rows(kind);
        // RunOverRow stands before `loaded` in the condition so that the remaining rows are still
        // put after one has failed; the failure stays in the answer.
        for (const LinkRow& row : ReadRows(StoredLinks(kind), {&orgField}))
            loaded = RunOverRow(sql::kPutWorkstationLink, rows, row, {}) && loaded;
    }
    return loaded;
}

int DeleteLinks(int32_t organisation, LinkKind kind, const std::vector<int32_t>& chosen) {
    const std::vector<LinkRow> present = WorkstationRows(kind);
    RowsOf rows(kind);
    std::string usedCodes;
    int changed = 0;
    for (int32_t rcd : chosen) {
        // Ids are looked up in the list as read at the start, and one that is not there is skipped
        // without being counted.
        const auto row = std::find_if(present.begin(), present.end(), [&](const LinkRow& r) { return r.rcd == rcd; });
        if (row == present.end()) continue;
        if (kind != kExecutorLinks) {
            const std::string code = UsedCode(organisation, kind, row->linked);
            if (!code.empty()) {
                usedCodes += code + ", ";
                continue;
            }
        }
        // A stored programme link (operation 0) is marked, because acceptance must later remove
        // it; one added in the form (operation 1) simply goes. KDB rows always go, since SaveLinks
        // rewrites that kind as a whole.
        const bool keepAsDeleted = kind != kKdbLinks && row->operation == kStored;
        if (RunOverRow(keepAsDeleted ? sql::kMarkWorkstationLinkDeleted : sql::kDeleteWorkstationLink, rows, *row, {}))
            ++changed;
    }
    if (!usedCodes.empty()) TellUsedCodes(kind, usedCodes);
    return changed;
}

bool SaveLinks(int32_t organisation, const bool (&changed)[3]) {
    static const sql::Statement* const kDelete[] = {&sql::kDeleteExecutorLinks, &sql::kDeletePendingProgrammeLinks,
                                                    &sql::kDeleteOrgKdbLinks};
    static const sql::Statement* const kPut[] = {&sql::kPutPendingExecutorLink, &sql::kPutPendingKpkLink,
                                                 &sql::kPutKdbLink};
    rt::TableTransaction transaction(&g_kshTmpSTable);
    if (!obligations::Saved(transaction.IsOpen())) return false;
    MeroFD orgField = DataField("pIDOrg", &organisation, kTypeInt32);
    for (const LinkKind kind : {kExecutorLinks, kProgrammeLinks, kKdbLinks}) {
        // The kinds run from 1 to 3, so kProgrammeLinks gives index 1. `changed`, kDelete and kPut
        // must all keep the order of LinkKind.
        const auto index = static_cast<size_t>(kind - 1);
        if (!changed[index]) continue;
        NamedQuery deleted(*kDelete[index], {&orgField}, {});
        // The old rows of the kind are cleared before the list is written, otherwise links removed
        // in the form would survive. Leaving on any failure skips the Commit for all kinds,
        // including those already written.
        if (!deleted.Run()) return false;
        RowsOf rows(kind);
        for (const LinkRow& row : WorkstationRows(kind)) {
            // A pending executor or programme link without an operation is the stored link itself.
            if (kind != kKdbLinks && row.operation == kStored) continue;
            if (!RunOverRow(*kPut[index], rows, row, {&orgField})) return false;
        }
    }
    return obligations::Saved(transaction.Commit() != 0);
}

}  // namespace velta::network
