#include "velta/kept_query.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace velta::rt {

// The module's descriptors are copied once, so that the data set never holds a pointer to a
// caller's descriptor that goes when the caller returns; only their storage changes from use to use.
struct KeptQuery::Entry {
    TSimpleQuery query;
    std::deque<std::string> names;
    std::vector<MeroFD> params;
    std::vector<MeroFD> results;
    bool prepared = false;
    bool inUse = false;
};

namespace {

using KeptEntries = std::unordered_map<std::string, std::unique_ptr<KeptQuery::Entry>>;

KeptEntries& Kept() {
    static KeptEntries kept;
    return kept;
}

// Each field's name, then its type, length and decimals as bytes: the key is built at every use.
void AppendShape(std::string& key, std::span<MeroFD* const> fields) {
    for (const MeroFD* field : fields) {
        key += field->name;
        const char shape[] = {'\0',
                              static_cast<char>(field->type),
                              static_cast<char>(field->type >> 8),
                              static_cast<char>(field->length),
                              static_cast<char>(field->length >> 8),
                              static_cast<char>(field->decimals)};
        key.append(shape, sizeof shape);
    }
    key += '\n';
}

std::vector<MeroFD> Copies(std::span<MeroFD* const> fields, std::deque<std::string>& names) {
    std::vector<MeroFD> copies;
    for (const MeroFD* field : fields) {
        MeroFD& copy = copies.emplace_back(*field);
        copy.name = names.emplace_back(field->name).c_str();
        copy.caption = nullptr;
    }
    return copies;
}

void PointAt(std::span<MeroFD* const> fields, std::vector<MeroFD>& copies) {
    for (size_t i = 0; i < copies.size(); ++i) copies[i].storage = fields[i]->storage;
}

std::unique_ptr<KeptQuery::Entry> Prepare(const char* statementName, const char* text, std::span<MeroFD* const> params,
                                          std::span<MeroFD* const> results) {
    auto entry = std::make_unique<KeptQuery::Entry>();
    entry->params = Copies(params, entry->names);
    entry->results = Copies(results, entry->names);
    for (MeroFD& param : entry->params) entry->query.Params().Add(&param);
    for (MeroFD& result : entry->results) entry->query.Fields().Add(&result);
    entry->prepared = entry->query.Prepare(statementName, text, 1) == 1;
    return entry;
}

}  // namespace

KeptQuery::KeptQuery(const char* statementName, const char* text, std::span<MeroFD* const> params,
                     std::span<MeroFD* const> results) {
    std::string key;
    key.reserve(256);
    key += statementName;
    key += '\0';
    key += text;
    key += '\0';
    AppendShape(key, params);
    AppendShape(key, results);
    KeptEntries& kept = Kept();
    const auto found = kept.find(key);
    if (found != kept.end() && !found->second->inUse) {
        entry_ = found->second.get();
        PointAt(params, entry_->params);
        PointAt(results, entry_->results);
    } else {
        owned_ = Prepare(statementName, text, params, results);
        entry_ = owned_.get();
        // A refused text is prepared, and reported, again at its next use.
        if (entry_->prepared && found == kept.end()) kept.emplace(std::move(key), std::move(owned_));
    }
    entry_->inUse = true;
}

KeptQuery::~KeptQuery() { entry_->inUse = false; }

bool KeptQuery::Prepared() const { return entry_->prepared; }

TElementaryQuery& KeptQuery::Query() { return entry_->query; }

void CloseKeptQueries() { Kept().clear(); }

}  // namespace velta::rt
