// Builders shared by the network table definitions.
#pragma once

#include <array>
#include <cstddef>

#include "network_tables.h"
#include "table_definition.h"

namespace velta::network {

using obligations::kDate;
using obligations::kInt16;
using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::kSum;
using obligations::StoredField;
using obligations::TextField;
using velta::Duplicates;
using velta::TableDefinition;
using velta::Unique;

// Every field of the array, in order.
template <size_t N>
constexpr FieldList<N> ListOf(std::array<MeroFD, N>& fields) {
    FieldList<N> list{};
    for (size_t i = 0; i < N; ++i) list.fields[i] = &fields[i];
    return list;
}

}  // namespace velta::network
