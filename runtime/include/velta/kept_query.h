// A statement a module runs over and over (once a record of an import, say) keeps one query per
// statement text and descriptor shape for the module's life: its data set, prepared statement,
// parameter matching and result table stay, and each use points the kept descriptors at the
// caller's storage. Closed when the module detaches.
#pragma once

#include <memory>
#include <span>

#include "velta/query.h"

namespace velta::rt {

class KeptQuery {
public:
    // The kept query of the text for descriptors of these names and types, prepared on first use;
    // a use nested in another of the same statement gets a query of its own.
    KeptQuery(const char* statementName, const char* text, std::span<MeroFD* const> params,
              std::span<MeroFD* const> results);
    ~KeptQuery();
    KeptQuery(const KeptQuery&) = delete;
    KeptQuery& operator=(const KeptQuery&) = delete;

    // False when the text could not be prepared (the query reported it).
    bool Prepared() const;
    TElementaryQuery& Query();

    struct Entry;

private:
    std::unique_ptr<Entry> owned_;  // a nested use's query, or one of a text refused
    Entry* entry_ = nullptr;
};

// Closes every kept query of the module.
void CloseKeptQueries();

}  // namespace velta::rt
