// Answers of the dictionary lookups a run makes for each record, kept for the run: the run's
// transaction holds the write lock and writes none of those dictionaries, so a code read once
// inside it answers the same for every later record.
#pragma once

#include <map>

namespace velta::estimates {

template <class Key, class Value>
class RunLookups {
public:
    // The answer for `key`, read by `read()` the first time it is asked for.
    template <class Read>
    Value Get(const Key& key, Read read) {
        auto found = known_.find(key);
        if (found == known_.end()) found = known_.emplace(key, read()).first;
        return found->second;
    }

private:
    std::map<Key, Value> known_;
};

}  // namespace velta::estimates
