// The report engine's matching mode: budget lines without analytics get the analytic card's items of
// the path their key names.
#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "import_hooks.h"
#include "named_query.h"
#include "report_engine.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::Statement;

constexpr Statement kUnmatchedPlans = sql::Under("qwPlanSm", "qwPlanSmUnmatched");
constexpr Statement kUnmatchedBalances = sql::Under("qwPlanBSLD", "qwPlanBSldUnmatched");
constexpr Statement kFindItem = sql::Named("qwXAnlItem");
constexpr Statement kAppendItem = sql::Named("pInsXAnl");
constexpr Statement kUpdatePlans = sql::Named("pUpdBdjParam");
constexpr Statement kUpdateBalances = sql::Under("pUpdBdjParam", "pUpdBdjPSld");
constexpr uint16_t kCodeChars = 50;
constexpr uint16_t kNameChars = 255;

// The set is cleared before the query runs, so a failed run leaves it empty and MatchPath then
// finds nothing to do for these lines. Duplicate pairs collapse into one entry.
void ReadLines(const Statement& statement, const std::string& name, std::set<std::pair<int32_t, int32_t>>& lines) {
    lines.clear();
    int32_t line = 0;
    int32_t structure = 0;
    MeroFD results[] = {DataField("BdjCh_Rcd", &line, kTypeInt32), DataField("BdjStr_Rcd", &structure, kTypeInt32)};
    // The statement only borrows the characters of `name`, so the string must outlive the query.
    // The caller's temporary does, as it lives until the call ends.
    const Statement numbered{name.c_str(), statement.text};
    obligations::NamedQuery query(numbered, {}, results);
    if (!query.Run()) return;
    while (query.Next()) lines.emplace(line, structure);
}

bool SetLineAnalytics(const Statement& statement, int32_t line, int32_t structure, int64_t analytics) {
    MeroFD analyticsFd = DataField("BdjP_Anl", &analytics, kTypeInt64);
    MeroFD lineFd = DataField("BdjCh_Rcd", &line, kTypeInt32);
    MeroFD structureFd = DataField("BdjStr_Rcd", &structure, kTypeInt32);
    MeroFD* const params[] = {&analyticsFd, &lineFd, &structureFd};
    return obligations::RunKept(statement, params, {});
}

}  // namespace

// The lookup goes by card, level, owner and the element's id. Code and name are not part of it, so
// an item already stored is reused with the texts it has.
int64_t FindOrAppendItem(const UnionItem& element, int32_t card, int32_t level, int64_t owner) {
    int32_t cardField = card;
    int32_t levelField = level;
    int64_t ownerField = owner;
    int32_t reference = element.rcd;
    std::string code = element.code;
    std::string name = element.name;
    int64_t rcd = 0;
    MeroFD cardFd = DataField("XAnl_CdCrd", &cardField, kTypeInt32);
    MeroFD levelFd = DataField("XAnl_Lvl", &levelField, kTypeInt32);
    MeroFD ownerFd = DataField("XAnl_Own", &ownerField, kTypeInt64);
    MeroFD referenceFd = DataField("XAnl_RcdR", &reference, kTypeInt32);
    // The fields bind the strings' own buffers, so both are brought to full field size first:
    // shorter text is filled with zeros, longer text is cut. A resize after the binding could move
    // the buffer.
    code.resize(TextBytes(kCodeChars));
    name.resize(TextBytes(kNameChars));
    MeroFD codeFd = DataField("XAnl_Cd", code.data(), kTypeText, kCodeChars);
    MeroFD nameFd = DataField("XAnl_Nm", name.data(), kTypeText, kNameChars);
    MeroFD rcdFd = DataField("XAnl_Rcd", &rcd, kTypeInt64);
    MeroFD* const keys[] = {&cardFd, &levelFd, &ownerFd, &referenceFd};
    MeroFD* const found[] = {&rcdFd};
    if (obligations::RunKept(kFindItem, keys, found)) return rcd;
    MeroFD* const item[] = {&cardFd, &levelFd, &ownerFd, &codeFd, &nameFd, &referenceFd};
    if (!obligations::RunKept(kAppendItem, item, {})) return 0;
    // The append hands back no id, so the same lookup runs again to read it.
    return obligations::RunKept(kFindItem, keys, found) ? rcd : 0;
}

void CBldBdjTreeAndCrc32::LoadUnmatchedLines() {
    ReadLines(kUnmatchedPlans, NumberedName(kUnmatchedPlans.name), unmatchedPlans_);
    ReadLines(kUnmatchedBalances, NumberedName(kUnmatchedBalances.name), unmatchedBalances_);
}

// The path key is compared as a signed line number, so 0xFFFFFFFF looks for line -1. A path in
// neither set counts as success and opens no write.
bool CBldBdjTreeAndCrc32::MatchPath(uint32_t pathKey, int32_t level) {
    const std::pair<int32_t, int32_t> key{static_cast<int32_t>(pathKey), structure_};
    const bool plan = unmatchedPlans_.contains(key);
    const bool balance = unmatchedBalances_.contains(key);
    if (!plan && !balance) return true;
    rt::TableTransaction line(&g_bdjParamTable);
    if (!line.IsOpen()) return false;
    int64_t owner = 0;
    // Each item's id becomes the owner of the next: at level 3, depth 1 is sought under owner 0,
    // depth 2 under the first id, depth 3 under the second, and the third id goes into the lines.
    for (int32_t depth = 1; depth <= level; ++depth) {
        owner = FindOrAppendItem(pathMap_[depth], analyticCard_, depth, owner);
        if (owner == 0) return false;
    }
    if (plan && !SetLineAnalytics(kUpdatePlans, key.first, structure_, owner)) return false;
    if (balance && !SetLineAnalytics(kUpdateBalances, key.first, structure_, owner)) return false;
    if (line.Commit() == 0) return false;
    // Erased only after the commit, so a path whose writes failed stays listed as unmatched.
    unmatchedPlans_.erase(key);
    unmatchedBalances_.erase(key);
    return true;
}

}  // namespace velta::budget
