// The link-picture dictionaries the platform knows: registered with their module, linked by
// handle, searched by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::host {

class DictionaryRegistry {
public:
    // Registers a module's chain and writes each dictionary's handle into its header's flags word.
    void Register(const std::string& module, PIC* chain);
    // The names of the dictionaries a module registered, in the order of its chain.
    std::vector<std::string> NamesOf(const std::string& module) const;
    // The dictionaries of a module that are linked, in link order (the code compares without regard
    // to case, as the loader's does).
    std::vector<PIC*> LinkedOf(const std::string& module) const;
    // Forgets a module's dictionaries: its library is about to go.
    void Forget(const std::string& module);
    // The dictionary's name, or null for an unknown handle. A dictionary linked `first` goes before
    // those linked already: its names answer first.
    const char* Link(uint32_t handle, bool first = false);
    // The first entry of that name in the linked dictionaries, in link order; null when none.
    FdHead* Find(const char* name) const;
    // The entry of that name in the linked dictionary of that name (in any, for null); null when none.
    FdHead* Find(const char* dictionary, const char* name) const;
    // The entry of that name in the linked dictionary that holds `anchor`, else the first in link
    // order: modules link dictionaries whose field names are the same.
    FdHead* FindBeside(const FdHead* anchor, const char* name) const;
    // The next entry of that name after `after` in link order; null when none follows.
    FdHead* FindNext(const char* name, const FdHead* after) const;
    // The same two as `module` sees them: a dictionary linked `first` before all, then the module's own
    // linked dictionaries, then the others in link order, so a module that carries a name another
    // module carries too finds its own.
    FdHead* FindFor(std::string_view module, const char* name) const;
    FdHead* FindNextFor(std::string_view module, const char* name, const FdHead* after) const;

private:
    struct Entry {
        std::string module;
        PIC* dictionary;     // null once forgotten: handles are never reused
        bool ahead = false;  // linked `first`: it answers before a module's own
    };
    struct Named {
        uint32_t handle;
        FdHead* entry;
    };
    // Adds the linked dictionary's entries to the index behind those linked before it.
    void Index(uint32_t handle) const;
    // The entries of that name in link order: a run fills its fields by name for every record.
    const std::vector<Named>* Entries(const char* name) const;

    std::vector<Entry> dictionaries_;  // handle h is position h - 1
    std::vector<uint32_t> linked_;     // handles in link order
    // Built at the first search after a link or a forget: a module links its dictionaries before
    // it has filled them. Names live in the linked dictionaries.
    mutable std::unordered_map<std::string_view, std::vector<Named>> byName_;
    // The entry of byName_ a name's address found last: a module asks by the same address for
    // every record, and a look at that entry's name costs less than hashing the name. The address
    // may hold another name by now, so the entry's name is compared first.
    mutable std::unordered_map<const char*, std::pair<const std::string_view, std::vector<Named>>*> byAddress_;
    mutable bool stale_ = false;
};

}  // namespace velta::host
