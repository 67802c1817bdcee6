// Typed access to an import layout's fields by name, resolved once per importer.
#pragma once

#include "universal_import_layouts.h"

namespace velta::budget {

// The storage of the layout's field of that name; the names are the importer's own, so a missing
// one is a build fault that the importer's tests show at once.
template <class T>
T* LayoutValue(obligations::ImportLayout& layout, const char* name) {
    return static_cast<T*>(layout.Field(name)->storage);
}
inline char* LayoutText(obligations::ImportLayout& layout, const char* name) { return LayoutValue<char>(layout, name); }

}  // namespace velta::budget
