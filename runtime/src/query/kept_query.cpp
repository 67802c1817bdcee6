#include "velta/kept_query.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace velta::rt {

// The module's descriptors are copied once, so that the data set never holds a pointer to a
// caller's descriptor that goes when the caller returns; only their storage changes from use to use.
struct KeptQuery::Entry {
    std::string statementName;
    std::string text;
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

// The entry a text's address served last: a run passes the same text for every record, and
// checking the entry costs less than building and hashing its key. The address may hold another
// text by now, so the entry is checked, never trusted.
std::unordered_map<const char*, KeptQuery::Entry*>& LastServed() {
    static std::unordered_map<const char*, KeptQuery::Entry*> served;
    return served;
}

bool SameShape(const std::vector<MeroFD>& copies, std::span<MeroFD* const> fields) {
    if (copies.size() != fields.size()) return false;
    for (size_t i = 0; i < copies.size(); ++i) {
        const MeroFD& copy = copies[i];
        const MeroFD& field = *fields[i];
        if (std::strcmp(copy.name, field.name) != 0 || copy.type != field.type || copy.length != field.length ||
            copy.decimals != field.decimals)
            return false;
    }
    return true;
}

KeptQuery::Entry* LastServedFor(const char* statementName, const char* text, std::span<MeroFD* const> params,
                                std::span<MeroFD* const> results) {
    const auto found = LastServed().find(text);
    if (found == LastServed().end()) return nullptr;
    KeptQuery::Entry* entry = found->second;
    return entry->text == text && entry->statementName == statementName && SameShape(entry->params, params) &&
                   SameShape(entry->results, results)
               ? entry
               : nullptr;
}

// Each field's name, then its type, length and decimals as bytes.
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
    entry->statementName = statementName;
    entry->text = text;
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
    Entry* kept = LastServedFor(statementName, text, params, results);
    std::string key;
    if (kept == nullptr) {
        key.reserve(256);
        key += statementName;
        key += '\0';
        key += text;
        key += '\0';
        AppendShape(key, params);
        AppendShape(key, results);
        if (const auto found = Kept().find(key); found != Kept().end()) kept = found->second.get();
    }
    if (kept != nullptr && !kept->inUse) {
        entry_ = kept;
        PointAt(params, entry_->params);
        PointAt(results, entry_->results);
        LastServed()[text] = entry_;
    } else {
        owned_ = Prepare(statementName, text, params, results);
        entry_ = owned_.get();
        // A refused text is prepared, and reported, again at its next use.
        if (entry_->prepared && kept == nullptr) {
            Kept().emplace(std::move(key), std::move(owned_));
            LastServed()[text] = entry_;
        }
    }
    entry_->inUse = true;
}

KeptQuery::~KeptQuery() { entry_->inUse = false; }

bool KeptQuery::Prepared() const { return entry_->prepared; }

TElementaryQuery& KeptQuery::Query() { return entry_->query; }

void CloseKeptQueries() {
    LastServed().clear();
    Kept().clear();
}

}  // namespace velta::rt
