// The SQL texts of a table's keyed reads and of its writes, built once per shape and kept, so a
// call finds its text without composing it (the connection caches the prepared statement by text).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace velta::storage {

class TableTexts {
public:
    // `quotedColumns`: the schema's columns in order, quoted; `selectList`: the bookmark, then them.
    TableTexts(std::string qualified, std::vector<std::string> quotedColumns, std::string selectList);

    enum class Kind : size_t {
        kFirst,      // the first record in `order` (then the bookmark) where `equal` hold
        kExists,     // 1 when a record where `equal` hold exists
        kCount,      // records where `equal` hold, at most the last parameter (-1: all)
        kDeleteAll,  // deletes the records where `equal` hold
    };
    // One parameter per column of `equal`, in its order, each column equal to its value.
    const std::string& Where(Kind kind, const std::vector<size_t>& equal, const std::vector<size_t>& order = {});
    // Sets `columns` (one parameter each) of the record whose bookmark is the last parameter.
    const std::string& Update(const std::vector<size_t>& columns);
    // Appends a record with `columns` (one parameter each), the others taking their defaults.
    const std::string& Insert(const std::vector<size_t>& columns);

    // The record whose bookmark is the one parameter.
    const std::string& ByBookmark() const { return byBookmark_; }
    const std::string& Delete() const { return delete_; }
    const std::string& CountAll() const { return countAll_; }

private:
    std::string Conditions(const std::vector<size_t>& equal) const;
    std::string Compose(Kind kind, const std::vector<size_t>& equal, const std::vector<size_t>& order) const;
    std::string ComposeUpdate(const std::vector<size_t>& columns) const;
    std::string ComposeInsert(const std::vector<size_t>& columns) const;
    template <class Make>
    const std::string& Cached(size_t shape, const std::vector<size_t>& first, const std::vector<size_t>& second,
                              Make make);

    std::string qualified_;
    std::vector<std::string> quotedColumns_;
    std::string selectList_;
    std::string byBookmark_;
    std::string delete_;
    std::string countAll_;
    std::map<std::vector<size_t>, std::string> texts_;
    std::vector<size_t> key_;  // reused for every lookup
};

}  // namespace velta::storage
