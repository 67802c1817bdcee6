// Calls of the module's table service; without one bound, every operation answers 0.
#pragma once

#include <utility>

#include "velta/module.h"

namespace velta::rt {

template <auto Operation, class... A>
auto ServiceCall(A... args) -> decltype((std::declval<IMeroBaseService&>().*Operation)(args...)) {
    if (g_meroBaseService == nullptr) return {};
    return (g_meroBaseService->*Operation)(args...);
}

// The table's name for messages, or the given text for a null table.
inline const char* TableName(const TableDescr* table, const char* whenNull) {
    return table != nullptr && table->name != nullptr ? table->name : whenNull;
}

}  // namespace velta::rt
