// The report engine's posting statements: the full postings (one row per posting, either side's
// account line) or the compact ones (one row per side, amounts already in the structure's currency),
// and the posting items, the analytic card items of the structure's accounts, on which the row build
// writes the path key of the report row each item is mapped onto.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report_sums.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"
#include "velta/query.h"

namespace velta::budget {

// The budget whose postings are read: its structure and its period.
struct PostingScope {
    int32_t structure;
    uint16_t start;
    uint16_t end;
};

// A row of the full postings, in the statement's column order.
struct FullPostingRecord {
    int32_t srdRcd;
    int32_t state;
    int32_t srdCd;
    int32_t plsBk;
    uint16_t periodDate;
    uint16_t date;
    int32_t cdBpr;
    int32_t cdDoc;
    int32_t docRcd;
    int32_t debit;
    int32_t credit;
    int64_t debitItem;
    int64_t creditItem;
    int32_t currency;
    int64_t rate;    // 8 decimals
    int64_t amount;  // 6 decimals
    int32_t postCode;
    char note[TextBytes(255)];
    int32_t mask;
    int16_t debitLine;   // 0 when the debit account is not the structure's
    int16_t creditLine;  // 0 when the credit account is not the structure's
};

// A row of the compact postings: one side of a posting on an account of the structure.
struct CompactPostingRecord {
    uint16_t date;
    int32_t account;
    int64_t item;
    int64_t amount;  // 6 decimals, in the structure's currency
    int16_t line;
};

// A posting item and the path key it was mapped onto (0 until then).
struct PostingItemRecord {
    int64_t rcd;
    int32_t level;
    int64_t owner;
    int64_t element;
    int64_t pathKey;
};

class PostingStatements {
public:
    PostingStatements();
    ~PostingStatements();
    PostingStatements(const PostingStatements&) = delete;
    PostingStatements& operator=(const PostingStatements&) = delete;

    // Runs the full postings (index 2 "Srd_Rcd") and the posting items under the given names.
    void LoadFull(const PostingScope& scope, const std::string& postingsName, const std::string& itemsName);
    // Runs the compact postings (index 2 "XAnl_Rcd,Srd_Dat") and the posting items; amounts in another
    // currency than the structure's (the national one standing for the structure's own when both are
    // national) are multiplied by the rate.
    void LoadCompact(const PostingScope& scope, int32_t nationalCurrency, const std::string& postingsName,
                     const std::string& itemsName);
    void Close();

    // Open data sets, null while a statement could not run.
    TableDescr* Postings() { return postings_.DataSet(); }
    // The posting items with every path key mapped so far written into them.
    TableDescr* Items();
    bool FullOpen() { return fullLoaded_ && Postings() != nullptr; }
    const CompactPostingRecord& Compact() const { return compact_; }

    // Every row of the full postings, in the statement's order.
    std::vector<PostingRow> FullRows();
    // Every posting item with the path key it carries.
    PostingItemPaths ItemPaths();
    // The path key of the item, 0 when it is no posting item.
    uint32_t PathOfItem(int64_t item);
    // Maps every posting item of the level owned by one of the owners and referring to the dictionary
    // element onto the path key, written into the item when the items are next read; answers their
    // ids, the owners of the next level's.
    std::vector<int64_t> MapItems(int32_t level, std::span<const int64_t> owners, int64_t element, uint32_t pathKey);

private:
    bool RunPostings(const char* name, const char* text, const char* index, const PostingScope& scope,
                     std::span<MeroFD> fields, bool byCurrency);
    void LoadItems(const PostingScope& scope, const std::string& name);
    // Reads the posting items once into itemsByOwner_.
    void IndexItems();
    // Writes the path keys mapped since the last write into their items.
    void WritePaths();

    FullPostingRecord full_{};
    CompactPostingRecord compact_{};
    PostingItemRecord item_{};
    // The posting items by (level, owner, element): each one's id and bookmark, in the order of index 3;
    // read at the first mapping after a load, so that mapping a row seeks no range.
    std::map<std::tuple<int32_t, int64_t, int64_t>, std::vector<std::pair<int64_t, int64_t>>> itemsByOwner_;
    bool itemsIndexed_ = false;
    // (bookmark, path key) of the items mapped and not yet written.
    std::vector<std::pair<int64_t, uint32_t>> pendingPaths_;
    int32_t structure_ = 0;
    uint16_t start_ = 0;
    uint16_t end_ = 0;
    int32_t national_ = 0;
    MeroFD structureParam_;
    MeroFD startParam_;
    MeroFD endParam_;
    MeroFD nationalParam_;
    std::vector<MeroFD> fullFields_;
    std::vector<MeroFD> compactFields_;
    std::vector<MeroFD> itemFields_;
    bool fullLoaded_ = false;
    rt::TSimpleQuery postings_;
    rt::TSimpleQuery items_;
};

}  // namespace velta::budget
