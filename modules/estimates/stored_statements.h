// Tervane's statements as resources/sql/Tervane.tsv holds them, compiled in at build time: one table
// for every file that names them.
#pragma once

#include "statement.h"

namespace velta::estimates::sql {

using obligations::Statement;

inline constexpr obligations::StoredText kTexts[] = {
#include "Tervane_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }
consteval Statement Under(const char* name, const char* corpusName) {
    return obligations::Under(kTexts, name, corpusName);
}

}  // namespace velta::estimates::sql
