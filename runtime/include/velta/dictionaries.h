// Link-picture dictionaries: the module's chain, linking at start-up, filling and clearing their
// data fields. A dictionary is a static array { next, header (kind 0x0F), entries..., nullptr }.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::rt {

// The module's chain, head first; what the module hands to the platform when it registers.
PIC*& DictionaryChain();

// Puts a dictionary at the head of the chain; define one per dictionary at namespace scope, so
// that it runs while the library loads.
struct DictionaryRegistration {
    explicit DictionaryRegistration(PIC* dictionary);
};

// A dictionary built while the library loads, from its name and entries, and put on the chain;
// define one per dictionary at namespace scope.
class Dictionary {
public:
    Dictionary(const char* name, const std::vector<FdHead*>& entries);
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    PIC* Chain() { return chain_.data(); }

private:
    FdHead header_;
    std::vector<PIC> chain_;
};

// The operations take a null-terminated list of dictionaries.
void XLinkPicList(PIC* const* dictionaries);
void s_FillPicFieldsFromMemList(PIC* const* dictionaries);
void PicClearDataFldsList(PIC* const* dictionaries);

// A dictionary's data fields matched once to the descriptors of the same names that fill them, for
// a run that fills the dictionary for every record while the descriptors it found stay the same
// (an import's layout is bound for its run: the next run matches its own anew).
class DictionaryFill {
public:
    // What a field keeps at a fill when no other descriptor has its name (the platform may answer
    // with the field itself, when a record is read straight into it).
    enum class Unfilled : uint8_t {
        kCleared,  // empty, never the previous record's value
        kKept,     // its value as it stands: what the file or the script put there
    };
    explicit DictionaryFill(PIC* dictionary, Unfilled unfilled = Unfilled::kCleared);
    // Fills the data fields that have a descriptor, after clearing all of them for kCleared.
    void operator()() const;

private:
    struct Source {
        MeroFD* field;
        const MeroFD* from;
    };
    PIC* dictionary_;
    Unfilled unfilled_;
    std::vector<Source> sources_;
};

template <class... More>
void XLinkPic(PIC* first, More... more) {
    PIC* const list[] = {first, more..., nullptr};
    XLinkPicList(list);
}
inline void XLinkPic() {
    PIC* const list[] = {nullptr};
    XLinkPicList(list);
}
template <class... More>
void s_FillPicFieldsFromMem(PIC* first, More... more) {
    PIC* const list[] = {first, more..., nullptr};
    s_FillPicFieldsFromMemList(list);
}
template <class... More>
void PicClearDataFlds(PIC* first, More... more) {
    PIC* const list[] = {first, more..., nullptr};
    PicClearDataFldsList(list);
}

}  // namespace velta::rt
