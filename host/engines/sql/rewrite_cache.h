// Rewrites by statement text, so that each text is rewritten once. Used from the UI thread only:
// not thread-safe.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "sql/rewrite.h"

namespace velta::sql {

class RewriteCache {
public:
    // Texts built at run time (lists of ids, station numbers) make the set of texts open-ended,
    // so the cache keeps the `capacity` most recently used rewrites.
    explicit RewriteCache(std::size_t capacity = 2048);

    // The rewrite of the text, from the cache or made now; errors are cached like successes.
    std::shared_ptr<const RewriteResult> Get(std::string_view mssqlText);

    std::size_t size() const { return index_.size(); }

private:
    using Entry = std::pair<std::string, std::shared_ptr<const RewriteResult>>;

    std::size_t capacity_;
    std::list<Entry> recent_;                                                 // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;  // views into recent_
};

}  // namespace velta::sql
