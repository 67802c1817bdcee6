// The import layouts of the universal import as fields with storage of their own: each module that
// makes a layout keeps its own values, while the names, captions and types are defined once here for
// the estimate (_KSHSIMP, _KSHCIMP), network (_KSHFIMP) and older (_KSH_IMP) layouts that the
// estimate, network and budget modules all carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::obligations {

// One entry of a layout; a table entry's fields are the layout's fields named in its list.
struct LayoutField {
    const char* name;
    const char* caption;
    uint32_t type;
    uint16_t length;  // characters of a text
    uint8_t decimals;
};

constexpr uint32_t kLayoutByte = 0x11;
constexpr uint32_t kLayoutInt64 = 0x15;
constexpr uint32_t kLayoutTable = 0;  // the entry is the temporary table of `tableFields`

// A module's own variable that holds a layout field's value, so the module reads and writes it by
// its member while the layout defines the field.
struct LayoutVariable {
    const char* name;
    void* storage;
    size_t bytes;
};
template <class T>
LayoutVariable VariableOf(const char* name, T& variable) {
    return {name, &variable, sizeof variable};
}

class ImportLayout {
public:
    // A field named among `variables` keeps its value in that variable, which must hold the field's
    // value exactly (a text: at least its characters); every other field in storage of the layout's.
    explicit ImportLayout(std::span<const LayoutField> fields, std::span<const char* const> tableFields = {},
                          std::span<const LayoutVariable> variables = {});
    ImportLayout(const ImportLayout&) = delete;
    ImportLayout& operator=(const ImportLayout&) = delete;

    // The dictionary's entries in the layout's order.
    std::vector<FdHead*> Entries() const { return entries_; }
    // The data fields in the layout's order, and one of them by its name (null for another name).
    std::span<MeroFD> Fields() { return fields_; }
    MeroFD* Field(std::string_view name);

private:
    std::deque<std::vector<int64_t>> storage_;
    std::vector<MeroFD> fields_;  // never grows after construction: the entries point into it
    std::vector<MeroFD*> tableFields_;
    TableDescr table_;
    std::vector<FdHead*> entries_;
};

std::span<const LayoutField> EstimateLayoutFields();        // _KSHSIMP, 37 fields
std::span<const LayoutField> EstimateChangeLayoutFields();  // _KSHCIMP, 43 fields
std::span<const LayoutField> NetworkLayoutFields();         // _KSHFIMP, 14 fields
std::span<const LayoutField> OlderLayoutFields();           // _KSH_IMP, 126 fields and TKshImpVDD
std::span<const char* const> OlderLayoutTableFields();      // TKshImpVDD's 16 fields

}  // namespace velta::obligations
