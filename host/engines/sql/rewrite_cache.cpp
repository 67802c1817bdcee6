/*
 * Finds rewrites through an index whose keys are views of strings owned by a recency list, and
 * evicts from the back of that list.
 */
#include "sql/rewrite_cache.h"

#include <stdexcept>

namespace velta::sql {

RewriteCache::RewriteCache(std::size_t capacity) : capacity_(capacity) {
    if (capacity_ == 0) throw std::invalid_argument("RewriteCache needs a capacity of at least 1");
}

std::shared_ptr<const RewriteResult> RewriteCache::Get(std::string_view mssqlText) {
    if (const auto found = index_.find(mssqlText); found != index_.end()) {
        // splice relinks the entry without moving it, so the iterator and the key view in the
        // index stay valid.
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->second;
    }
    recent_.emplace_front(std::string(mssqlText), std::make_shared<const RewriteResult>(Rewrite(mssqlText)));
    index_.emplace(recent_.front().first, recent_.begin());
    if (recent_.size() > capacity_) {
        // The index entry goes first, because pop_back frees the string its key views.
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return recent_.front().second;
}

}  // namespace velta::sql
