// The field and table builders the network table definitions share.
#pragma once

#include <array>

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

}  // namespace velta::network
