/*
 * Reads a budget's postings and posting items through two queries whose columns are bound to the
 * record members, so a step to another row refills full_, compact_ or item_. A load runs the
 * postings first and the items second, and starts the mapping state afresh. MapItems then finds
 * items in an in-memory map and queues their path keys, and Items() writes the queue before it
 * hands out the data set. ItemPaths and PathOfItem go through Items(), so they see the keys mapped
 * up to then.
 */
#include "report_postings.h"

#include "Quilmar_statements.h"
#include "data_cache.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::Statement;

constexpr Statement kFullPostings = sql::Named("qwSrdPrw");
constexpr Statement kCompactPostings = sql::Named("qwSrdPrwFact");
constexpr Statement kPostingItems = sql::Named("qwXAnl");
// Index numbers are per data set: 2 is the record id on the posting items, but on the postings it
// is whatever column list RunPostings was given.
constexpr uint32_t kByRecord = 2;
constexpr uint32_t kByOwner = 3;
constexpr uint32_t kByPath = 4;
constexpr uint8_t kSumDecimals = 6;
constexpr uint8_t kRateDecimals = 8;
constexpr uint16_t kNoteChars = 255;

}  // namespace

// The fields keep the addresses of this object's own members, which is why the object must stay
// where it was built. The three scope parameters are shared by the postings and the items
// statement.
PostingStatements::PostingStatements()
    : structureParam_(DataField("BdjStr_Rcd", &structure_, kTypeInt32)),
      startParam_(DataField("Bdj_DatStart", &start_, kTypeDate)),
      endParam_(DataField("Bdj_DatEnd", &end_, kTypeDate)),
      nationalParam_(DataField("pNacVal", &national_, kTypeInt32)),
      fullFields_{
          DataField("Srd_Rcd", &full_.srdRcd, kTypeInt32),
          DataField("Srd_Stt", &full_.state, kTypeInt32),
          DataField("Srd_Cd", &full_.srdCd, kTypeInt32),
          DataField("Srd_PlsBk", &full_.plsBk, kTypeInt32),
          DataField("Srd_DatPer", &full_.periodDate, kTypeDate),
          DataField("Srd_Dat", &full_.date, kTypeDate),
          DataField("Srd_CdBpr", &full_.cdBpr, kTypeInt32),
          DataField("Srd_CdDoc", &full_.cdDoc, kTypeInt32),
          DataField("Srd_DocRcd", &full_.docRcd, kTypeInt32),
          DataField("Prw_Dt", &full_.debit, kTypeInt32),
          DataField("Prw_Kt", &full_.credit, kTypeInt32),
          DataField("Prw_RcdCrdDt", &full_.debitItem, kTypeInt64),
          DataField("Prw_RcdCrdKt", &full_.creditItem, kTypeInt64),
          DataField("Prw_Val", &full_.currency, kTypeInt32),
          DataField("Prw_ValCur", &full_.rate, kTypeSum, 0, kRateDecimals),
          DataField("Prw_Sm", &full_.amount, kTypeSum, 0, kSumDecimals),
          DataField("Prw_PostCode", &full_.postCode, kTypeInt32),
          DataField("Prw_Note", full_.note, kTypeText, kNoteChars),
          DataField("Prw_Mask", &full_.mask, kTypeInt32),
          DataField("sBdj_DbtNpp", &full_.debitLine, kTypeInt16),
          DataField("sBdj_KdtNpp", &full_.creditLine, kTypeInt16),
      },
      compactFields_{
          DataField("Srd_Dat", &compact_.date, kTypeDate),
          DataField("Prw_Dt", &compact_.account, kTypeInt32),
          DataField("XAnl_Rcd", &compact_.item, kTypeInt64),
          DataField("Prw_Sm", &compact_.amount, kTypeSum, 0, kSumDecimals),
          DataField("sBdj_DbtNpp", &compact_.line, kTypeInt16),
      },
      itemFields_{
          DataField("XAnl_Rcd", &item_.rcd, kTypeInt64),        DataField("XAnl_Lvl", &item_.level, kTypeInt32),
          DataField("XAnl_Own", &item_.owner, kTypeInt64),      DataField("XAnl_RcdR", &item_.element, kTypeInt64),
          DataField("sBdj_AnlCRC", &item_.pathKey, kTypeInt64),
      } {}

PostingStatements::~PostingStatements() { Close(); }

// Path keys still queued are dropped here, not written, since their bookmarks belong to the data
// set being closed.
void PostingStatements::Close() {
    postings_.Close();
    items_.Close();
    itemsByOwner_.clear();
    itemsIndexed_ = false;
    pendingPaths_.clear();
    fullLoaded_ = false;
}

// Returns false with the query closed when preparing or executing fails, so Postings() answers
// null afterwards. The caller picks the field set that suits the statement text.
bool PostingStatements::RunPostings(const char* name, const char* text, const char* index, const PostingScope& scope,
                                    std::span<MeroFD> fields, bool byCurrency) {
    postings_.Close();
    // The parameters are bound to these members by address, so the values must be in place before
    // Execute.
    structure_ = scope.structure;
    start_ = scope.start;
    end_ = scope.end;
    for (MeroFD& field : fields) postings_.Fields().Add(&field);
    postings_.Params().Add(&structureParam_).Add(&startParam_).Add(&endParam_);
    // Only the compact statement is run with the national currency parameter.
    if (byCurrency) postings_.Params().Add(&nationalParam_);
    if (postings_.Prepare(name, text, 1) == 0 || postings_.Execute() == 0) {
        postings_.Close();
        return false;
    }
    TableDescr* rows = postings_.DataSet();
    if (rt::XHasIndex(rows, kByRecord) == 0) rt::XDefineIndex(rows, kByRecord, index);
    rt::XSelectIndex(rows, kByRecord);
    return true;
}

// On failure the items query is left closed: Items() then answers null, MapItems an empty list and
// PathOfItem 0.
void PostingStatements::LoadItems(const PostingScope& scope, const std::string& name) {
    items_.Close();
    itemsByOwner_.clear();
    itemsIndexed_ = false;
    // A bookmark queued for the previous data set must not be applied to rows of the new one.
    pendingPaths_.clear();
    structure_ = scope.structure;
    start_ = scope.start;
    end_ = scope.end;
    for (MeroFD& field : itemFields_) items_.Fields().Add(&field);
    items_.Params().Add(&structureParam_).Add(&startParam_).Add(&endParam_);
    DebugText(kPostingItems.text);
    if (items_.Prepare(name.c_str(), kPostingItems.text, 1) == 0 || items_.Execute() == 0) {
        items_.Close();
        return;
    }
    TableDescr* rows = items_.DataSet();
    rt::XTop(rows);
    rt::XNext(rows);
    if (rt::XHasIndex(rows, kByRecord) == 0) rt::XDefineIndex(rows, kByRecord, "XAnl_Rcd");
    // The columns stand in the same order as the key of itemsByOwner_, which is filled by reading
    // along this index.
    if (rt::XHasIndex(rows, kByOwner) == 0) rt::XDefineIndex(rows, kByOwner, "XAnl_Lvl,XAnl_Own,XAnl_RcdR");
    if (rt::XHasIndex(rows, kByPath) == 0) rt::XDefineIndex(rows, kByPath, "sBdj_AnlCRC");
    rt::XSelectIndex(rows, kByOwner);
}

void PostingStatements::LoadFull(const PostingScope& scope, const std::string& postingsName,
                                 const std::string& itemsName) {
    // The items are loaded even when the postings failed; the two results are independent.
    fullLoaded_ = RunPostings(postingsName.c_str(), kFullPostings.text, "Srd_Rcd", scope, fullFields_, false);
    LoadItems(scope, itemsName);
}

void PostingStatements::LoadCompact(const PostingScope& scope, int32_t nationalCurrency,
                                    const std::string& postingsName, const std::string& itemsName) {
    national_ = nationalCurrency;
    // Compact rows fill compact_, not full_. With the flag down FullRows stays empty although
    // Postings() may be open.
    fullLoaded_ = false;
    RunPostings(postingsName.c_str(), kCompactPostings.text, "XAnl_Rcd,Srd_Dat", scope, compactFields_, true);
    LoadItems(scope, itemsName);
}

std::vector<PostingRow> PostingStatements::FullRows() {
    std::vector<PostingRow> rows;
    TableDescr* postings = Postings();
    if (!FullOpen()) return rows;
    const rt::ScopeRecBuf keep(postings);
    rt::XTop(postings);
    // Each step refills full_ through the bound fields, so the row is copied out before the next
    // step. The account lines narrow to 8 bits, the width they have in a cell key.
    while (rt::XNext(postings) != 0)
        rows.push_back({full_.date, full_.amount, full_.currency, full_.rate, full_.debitItem, full_.creditItem,
                        static_cast<uint8_t>(full_.debitLine), static_cast<uint8_t>(full_.creditLine)});
    return rows;
}

// Items not mapped yet are included with the key they carry, 0. The key is unsigned 32-bit but
// kept in a signed 64-bit column, where 4294967295 still fits as a positive number.
PostingItemPaths PostingStatements::ItemPaths() {
    PostingItemPaths paths;
    TableDescr* items = Items();
    if (items == nullptr) return paths;
    const rt::ScopeRecBuf keep(items);
    rt::XTop(items);
    while (rt::XNext(items) != 0) paths[item_.rcd] = static_cast<uint32_t>(item_.pathKey);
    return paths;
}

// The id is placed in item_ as the search key, so the call overwrites item_ and leaves index 2
// selected. A result of 0 also covers an item that exists but has not been mapped.
uint32_t PostingStatements::PathOfItem(int64_t itemRcd) {
    TableDescr* items = Items();
    if (items == nullptr) return 0;
    rt::XSelectIndex(items, kByRecord);
    item_.rcd = itemRcd;
    const bool found = rt::XGetKey(items, __FILE_NAME__, __LINE__) != 0;
    return found ? static_cast<uint32_t>(item_.pathKey) : 0;
}

// Writing the queue moves the current row, so callers position the data set after this call.
TableDescr* PostingStatements::Items() {
    WritePaths();
    return items_.DataSet();
}

// Keys are written in the order they were queued, so an item mapped twice ends with the later key.
void PostingStatements::WritePaths() {
    TableDescr* items = items_.DataSet();
    if (items == nullptr || pendingPaths_.empty()) return;
    for (const auto& [bookmark, pathKey] : pendingPaths_) {
        // A row that can't be reached is passed over, and its key is lost when the queue is
        // cleared below. The move comes before the assignment, because the key is set in the
        // record of the current row.
        if (rt::XGotoBookmark(items, bookmark) == 0) continue;
        item_.pathKey = pathKey;
        rt::XUpdate(items);
    }
    pendingPaths_.clear();
}

void PostingStatements::IndexItems() {
    itemsByOwner_.clear();
    // Set before the read, so the items are scanned once per load, even if there turns out to be
    // no data set.
    itemsIndexed_ = true;
    TableDescr* items = Items();
    if (items == nullptr) return;
    rt::XSelectIndex(items, kByOwner);
    rt::XTop(items);
    while (rt::XNext(items) != 0)
        itemsByOwner_[{item_.level, item_.owner, item_.element}].emplace_back(item_.rcd, rt::XBookmark(items));
}

// With level 2, owners {11, 12} and element 7, item 21 under 11 and item 22 under 12 are both
// queued with pathKey and {21, 22} is returned, ready to be the owners at level 3. Owners without
// such an item add nothing, and an empty owner list gives an empty result.
std::vector<int64_t> PostingStatements::MapItems(int32_t level, std::span<const int64_t> owners, int64_t element,
                                                 uint32_t pathKey) {
    std::vector<int64_t> mapped;
    if (items_.DataSet() == nullptr) return mapped;
    if (!itemsIndexed_) IndexItems();
    for (const int64_t owner : owners) {
        const auto found = itemsByOwner_.find({level, owner, element});
        if (found == itemsByOwner_.end()) continue;
        for (const auto& [rcd, bookmark] : found->second) {
            pendingPaths_.emplace_back(bookmark, pathKey);
            mapped.push_back(rcd);
        }
    }
    return mapped;
}

}  // namespace velta::budget
