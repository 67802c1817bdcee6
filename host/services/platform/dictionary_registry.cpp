/*
 * Keeps the data dictionaries that modules register and finds their entries by name among those
 * linked. Register gives each dictionary a handle, Link puts a handle into the search order, and
 * Forget takes a module's dictionaries out again. Lookups go through an index of names that Link
 * and Forget only mark as stale; the next lookup rebuilds it in link order. Find, FindFor and
 * FindNextFor choose among same-named entries from that index, while FindBeside scans the
 * dictionaries themselves.
 */
#include "dictionary_registry.h"

#include <algorithm>
#include <cstring>

#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

// A dictionary is { next, header, entries..., null }.
PIC* Next(PIC* dictionary) { return reinterpret_cast<PIC*>(dictionary[0]); }
FdHead* Header(PIC* dictionary) { return dictionary[1]; }

}  // namespace

// The handle is the position in dictionaries_ plus one, written into the header's flags: the first
// dictionary gets 1, and 0 stays free to mean none. A dictionary without a header is passed over
// and takes no handle.
void DictionaryRegistry::Register(const std::string& module, PIC* chain) {
    for (PIC* dictionary = chain; dictionary != nullptr; dictionary = Next(dictionary)) {
        if (Header(dictionary) == nullptr) continue;
        dictionaries_.push_back({module, dictionary});
        Header(dictionary)->flags = static_cast<uint32_t>(dictionaries_.size());
    }
}

// Covers registered dictionaries whether linked or not; a nameless one gives an empty string.
std::vector<std::string> DictionaryRegistry::NamesOf(const std::string& module) const {
    std::vector<std::string> names;
    for (const Entry& entry : dictionaries_)
        if (entry.module == module && entry.dictionary != nullptr)
            names.emplace_back(Header(entry.dictionary)->name ? Header(entry.dictionary)->name : "");
    return names;
}

std::vector<PIC*> DictionaryRegistry::LinkedOf(const std::string& module) const {
    std::vector<PIC*> linked;
    for (uint32_t handle : linked_)
        if (ascii::SameName(dictionaries_[handle - 1].module, module))
            linked.push_back(dictionaries_[handle - 1].dictionary);
    return linked;
}

// Entries are emptied, not erased, because handles are positions and erasing one would shift those
// after it. Their handles leave linked_, so a linked handle always has a dictionary, which Index
// and the lookups rely on without checking. The index is marked stale as it still points at the
// forgotten entries.
void DictionaryRegistry::Forget(const std::string& module) {
    for (Entry& entry : dictionaries_)
        if (entry.module == module) entry.dictionary = nullptr;
    std::erase_if(linked_, [this](uint32_t handle) { return dictionaries_[handle - 1].dictionary == nullptr; });
    stale_ = true;
}

void DictionaryRegistry::Index(uint32_t handle) const {
    // The first two slots are the link to the next dictionary and the header; the entries follow
    // up to a null.
    for (PIC* entry = dictionaries_[handle - 1].dictionary + 2; *entry != nullptr; ++entry)
        if ((*entry)->name != nullptr) byName_[(*entry)->name].push_back({handle, *entry});
}

const std::vector<DictionaryRegistry::Named>* DictionaryRegistry::Entries(const char* name) const {
    if (name == nullptr) return nullptr;
    if (stale_) {
        // Both maps are emptied together, since byAddress_ points at elements of byName_.
        byName_.clear();
        byAddress_.clear();
        for (uint32_t handle : linked_) Index(handle);
        stale_ = false;
    }
    // A shortcut for callers that pass the same pointer again. The text is still compared, because
    // another name may since have been put at that address.
    if (const auto known = byAddress_.find(name);
        known != byAddress_.end() && std::strcmp(known->second->first.data(), name) == 0)
        return &known->second->second;
    const auto found = byName_.find(name);
    if (found == byName_.end()) return nullptr;
    byAddress_[name] = &*found;
    return &found->second;
}

const char* DictionaryRegistry::Link(uint32_t handle, bool first) {
    if (handle == 0 || handle > dictionaries_.size() || dictionaries_[handle - 1].dictionary == nullptr) return nullptr;
    // Linking a dictionary again changes neither its place nor its `ahead` mark, and just returns
    // its name.
    if (std::find(linked_.begin(), linked_.end(), handle) == linked_.end()) {
        // Linking 1, then 2, then 3 with `first` gives the order 3, 1, 2.
        linked_.insert(first ? linked_.begin() : linked_.end(), handle);
        dictionaries_[handle - 1].ahead = first;
        stale_ = true;
    }
    const char* name = Header(dictionaries_[handle - 1].dictionary)->name;
    return name ? name : "";
}

FdHead* DictionaryRegistry::Find(const char* name) const { return Find(nullptr, name); }

FdHead* DictionaryRegistry::Find(const char* dictionary, const char* name) const {
    const std::vector<Named>* named = Entries(name);
    if (named == nullptr) return nullptr;
    for (const Named& candidate : *named)
        if (dictionary == nullptr ||
            std::strcmp(Header(dictionaries_[candidate.handle - 1].dictionary)->name, dictionary) == 0)
            return candidate.entry;
    return nullptr;
}

// Prefers the entry of that name in the dictionary that holds `anchor`. Each one is scanned to its
// end, as the anchor may stand after the name; if no linked dictionary has both, the plain lookup
// decides.
FdHead* DictionaryRegistry::FindBeside(const FdHead* anchor, const char* name) const {
    if (name == nullptr) return nullptr;
    for (uint32_t handle : linked_) {
        PIC* chain = dictionaries_[handle - 1].dictionary;
        FdHead* named = nullptr;
        bool holdsAnchor = false;
        for (PIC* entry = chain + 2; *entry != nullptr; ++entry) {
            holdsAnchor = holdsAnchor || *entry == anchor;
            if (named == nullptr && (*entry)->name != nullptr && std::strcmp((*entry)->name, name) == 0) named = *entry;
        }
        if (holdsAnchor && named != nullptr) return named;
    }
    return Find(name);
}

// No module has an empty code, so every entry is another's: plain link order.
FdHead* DictionaryRegistry::FindNext(const char* name, const FdHead* after) const {
    return FindNextFor({}, name, after);
}

FdHead* DictionaryRegistry::FindFor(std::string_view module, const char* name) const {
    return FindNextFor(module, name, nullptr);
}

// Candidates come in three ranks: dictionaries linked ahead, then the module's own, then the rest,
// each in link order. With 3 (ahead), 1 (module A) and 2 (module B) linked in that order, module B
// gets 3, 2, 1.
FdHead* DictionaryRegistry::FindNextFor(std::string_view module, const char* name, const FdHead* after) const {
    const std::vector<Named>* named = Entries(name);
    if (named == nullptr) return nullptr;
    const auto rank = [&](const Named& candidate) {
        const Entry& entry = dictionaries_[candidate.handle - 1];
        return entry.ahead ? 0 : entry.module == module ? 1 : 2;
    };
    // Without `after` the first candidate is returned; otherwise the one following it in rank
    // order, and null when `after` is the last or not among them.
    bool passed = after == nullptr;
    for (const int wanted : {0, 1, 2})
        for (const Named& candidate : *named) {
            if (rank(candidate) != wanted) continue;
            if (passed) return candidate.entry;
            passed = candidate.entry == after;
        }
    return nullptr;
}

}  // namespace velta::host
