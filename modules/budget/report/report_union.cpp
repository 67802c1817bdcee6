/*
 * Turns a budget structure into in-memory lists of its analytics items and groups. Build reads the
 * structure's levels, works out which are restricted for the user, then runs one union statement
 * for the items and one for the groups. Both statements deliver their rows through the same record
 * buffer, from which each row is copied into a map. The lookups, ancestor chains and path keys
 * work on these maps, so they give nothing until Build has run.
 */
#include "report_union.h"

#include "Quilmar_statements.h"
#include "data_cache.h"
#include "reference_access.h"
#include "reference_sources.h"
#include "report_texts.h"
#include "tree_keys.h"
#include "velta/abi/procs/holven.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::Statement;

constexpr Statement kLevels = sql::Named("strRcv");
constexpr int32_t kItemRows = 1;
constexpr int32_t kGroupRows = 2;
// These widths must agree with the TextBytes(50) and TextBytes(200) buffers of Record, which the
// two text fields write into.
constexpr uint16_t kCodeChars = 50;
constexpr uint16_t kNameChars = 200;

rt::Proxy<decl::holven::f_GetAccessObject_> f_GetAccessObject_;

// ItemsOf returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<UnionItem> kNoItems;

}  // namespace

// The fields and parameters hold addresses of this object's own members, which is why the class
// cannot be copied. A row fetched by either union overwrites record_, so its values must be copied
// out before the next fetch.
AnalyticsUnion::AnalyticsUnion()
    : fields_{
          DataField("BdjR_FRcd", &record_.rcd, kTypeInt32),
          DataField("BdjR_Typ", &record_.type, kTypeInt32),
          DataField("BdjR_FOwn", &record_.owner, kTypeInt32),
          DataField("BdjR_Cd", record_.code, kTypeText, kCodeChars),
          DataField("BdjR_Nm", record_.name, kTypeText, kNameChars),
          DataField("BdjR_Lev", &record_.level, kTypeInt32),
          DataField("BdjR_TreeLev", &record_.treeLevel, kTypeInt32),
          DataField("BdjR_SprID", &record_.kind, kTypeInt32),
          DataField("BdjR_BDK", &record_.flag, kTypeInt32),
      },
      params_{
          DataField("BdjSR_RcvNpp", &receiverNumber_, kTypeInt32),
          DataField("BdjSR_Rcv", &receiverKind_, kTypeInt32),
          DataField("pUsr", &user_, kTypeInt32),
          DataField("pFrm", &firm_, kTypeInt32),
      } {}

AnalyticsUnion::~AnalyticsUnion() { Close(); }

// Emptying the maps ends the life of references from ItemsOf and pointers from FindGroup. The
// receivers and the level count stay as they were until the next Build.
void AnalyticsUnion::Close() {
    items_.Close();
    groups_.Close();
    levels_.Close();
    itemsByLevel_.clear();
    groupsByLevel_.clear();
}

// Appends one kind and tree level pair per receiver row to kinds and refills receivers_. When the
// statement cannot run, both are left without rows, and Build goes on with zero levels.
void AnalyticsUnion::ReadLevels(int32_t structure, const std::string& name,
                                std::vector<std::pair<uint16_t, int32_t>>& kinds) {
    int32_t structureRcd = structure;
    int32_t structureField = 0;
    int16_t number = 0;
    int32_t kind = 0;
    char title[TextBytes(50)] = {};
    MeroFD param = DataField("BdjStr_Rcd", &structureRcd, kTypeInt32);
    MeroFD results[] = {DataField("BdjStr_Rcd", &structureField, kTypeInt32),
                        DataField("BdjSR_RcvNpp", &number, kTypeInt16), DataField("BdjSR_Rcv", &kind, kTypeInt32),
                        DataField("BdjSR_Nm", title, kTypeText, 50)};
    // The result fields point to locals of this call, so the query is closed on both ways out,
    // before those locals disappear.
    levels_.Close();
    receivers_.clear();
    for (MeroFD& field : results) levels_.Fields().Add(&field);
    levels_.Params().Add(&param);
    if (levels_.Prepare(name.c_str(), kLevels.text, 1) == 0 || levels_.Execute() == 0) {
        levels_.Close();
        return;
    }
    rt::XTop(levels_.DataSet());
    while (rt::XNext(levels_.DataSet()) != 0) {
        // The tree level is the row's position, not its stored number: rows numbered 1 and 3
        // become tree levels 1 and 2, while receivers_ keeps 1 and 3.
        kinds.emplace_back(static_cast<uint16_t>(kind), static_cast<int32_t>(kinds.size() + 1));
        receivers_.emplace_back(static_cast<uint8_t>(number), TRcvItem{static_cast<uint16_t>(kind), title});
    }
    levels_.Close();
}

// Binds the shared fields and parameters and executes the text. On success the query stays open,
// since its data set is walked by Build and handed out by Items and Groups; on failure it is
// closed again.
bool AnalyticsUnion::Run(rt::TSimpleQuery& query, const std::string& name, const std::string& text) {
    query.Close();
    for (MeroFD& field : fields_) query.Fields().Add(&field);
    for (MeroFD& param : params_) query.Params().Add(&param);
    const std::string statement = text + "\n";
    DebugText(statement);
    if (query.Prepare(name.c_str(), statement.c_str(), 1) == 0 || query.Execute() == 0) {
        query.Close();
        return false;
    }
    return true;
}

void AnalyticsUnion::Build(int32_t structure, bool usedOnly, const UnionNames& names) {
    Close();
    const SystemInfo& info = rt::XSystemInfo();
    // The parameters point to these two members, so they must be set before Run executes a
    // statement.
    user_ = static_cast<int32_t>(info.user);
    firm_ = static_cast<int32_t>(info.firm);
    std::vector<std::pair<uint16_t, int32_t>> kinds;
    ReadLevels(structure, names.levels, kinds);
    levelCount_ = static_cast<int32_t>(kinds.size());

    std::vector<UnionLevel> levels;
    for (const auto& [kind, treeLevel] : kinds) {
        const int32_t access = UnionAccessType(kind);
        // A kind with access type 0 is marked unrestricted without asking for access. It still
        // keeps its tree level, so with an unread kind in second place the third level remains 3.
        levels.push_back({kind, treeLevel, access != 0 && f_GetAccessObject_(access, 0) != 0});
    }
    const SourceOptions source = CurrentSourceOptions();
    const UnionOptions options{static_cast<uint32_t>(structure), usedOnly, source.dictionaryLanguage,
                               source.serverType};
    // The two unions are independent: if this one fails, the groups are still read.
    if (Run(items_, names.items, AnalyticsUnionSql(levels, kItemRows, options))) {
        TableDescr* items = items_.DataSet();
        rt::XDefineIndex(items, 2, "BdjR_TreeLev, BdjR_FRcd");
        rt::XDefineIndex(items, 3, "BdjR_SprID, BdjR_FRcd ");
        rt::XDefineIndex(items, 4, "BdjR_SprID, BdjR_FRcd , BdjR_FOwn");
        // Walking by tree level and then id is what puts the vectors of ItemsOf in id order.
        rt::XSelectIndex(items, 2);
        rt::XTop(items);
        while (rt::XNext(items) != 0)
            itemsByLevel_[record_.treeLevel].push_back({record_.rcd, record_.owner, record_.code, record_.name,
                                                        record_.level, record_.treeLevel, record_.kind, record_.flag});
    }
    // Groups are keyed by tree level and id together, because two levels may hold the same id. A
    // repeated key keeps the row read last.
    if (Run(groups_, names.groups, AnalyticsUnionSql(levels, kGroupRows, options))) {
        TableDescr* groups = groups_.DataSet();
        rt::XDefineIndex(groups, 2, "BdjR_TreeLev, BdjR_FRcd");
        rt::XSelectIndex(groups, 2);
        rt::XTop(groups);
        while (rt::XNext(groups) != 0)
            groupsByLevel_[{record_.treeLevel, record_.rcd}] = {record_.rcd,  record_.owner, record_.code,
                                                                record_.name, record_.level, record_.treeLevel,
                                                                record_.kind, record_.flag};
    }
}

const std::vector<UnionItem>& AnalyticsUnion::ItemsOf(int32_t treeLevel) const {
    const auto found = itemsByLevel_.find(treeLevel);
    return found != itemsByLevel_.end() ? found->second : kNoItems;
}

const UnionItem* AnalyticsUnion::FindGroup(int32_t treeLevel, int32_t rcd) const {
    const auto found = groupsByLevel_.find({treeLevel, rcd});
    return found != groupsByLevel_.end() ? &found->second : nullptr;
}

// Climbs from the given group to the top, putting each parent in front. With group 7 under 3 and 3
// at the top, owner 7 gives {3, 7}. An owner of 0 gives an empty chain, and a group not found on
// the level ends it there.
std::vector<int32_t> AnalyticsUnion::AncestorsOf(int32_t treeLevel, int32_t owner) const {
    std::vector<int32_t> chain;
    // A cycle in a dictionary ends the chain where it would repeat.
    while (owner != 0 && chain.size() < groupsByLevel_.size()) {
        const UnionItem* group = FindGroup(treeLevel, owner);
        if (group == nullptr) break;
        chain.insert(chain.begin(), owner);
        owner = group->owner;
    }
    return chain;
}

// The order of folding is part of the key: for item 12 in group 7 under group 3, the steps take 3,
// then 7, then 12. Changing it would give different keys for the same paths.
uint32_t AnalyticsUnion::PathKey(uint32_t parentKey, int32_t treeLevel, const UnionItem& item) const {
    uint32_t path = parentKey;
    for (const int32_t group : AncestorsOf(treeLevel, item.owner)) path = CrcStep(path, static_cast<uint32_t>(group));
    return CrcStep(path, static_cast<uint32_t>(item.rcd));
}

}  // namespace velta::budget
