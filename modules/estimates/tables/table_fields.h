// Builders shared by the estimate table definitions: the fourteen sum columns of a detail row and
// the joining of field arrays into one list.
#pragma once

#include <array>
#include <cstddef>

#include "estimate_tables.h"
#include "table_definition.h"

namespace velta::estimates {

using obligations::kDate;
using obligations::kInt16;
using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::kSum;
using obligations::kText;
using obligations::StoredField;
using obligations::TextField;
using velta::Duplicates;
using velta::TableDefinition;
using velta::Unique;

// The captions of a row's sums, in column order: the months, the year and the total.
inline constexpr const char* kSumCaptions[kMonths + 2] = {
    "Сумма за январь", "Сумма за февраль", "Сумма за март",   "Сумма за апрель",   "Сумма за май",
    "Сумма за июнь",   "Сумма за июль",    "Сумма за август", "Сумма за сентябрь", "Сумма за октябрь",
    "Сумма за ноябрь", "Сумма за декабрь", "Сумма за год",    "Итого по строке"};

// The sum columns of a detail table, named in column order, over the record's sums.
constexpr std::array<MeroFD, kMonths + 2> SumFields(const char* const (&names)[kMonths + 2], RowSums& sums) {
    std::array<MeroFD, kMonths + 2> fields{};
    for (int i = 0; i < kMonths; ++i) fields[i] = StoredField(names[i], kSumCaptions[i], &sums.month[i], kSum);
    fields[kMonths] = StoredField(names[kMonths], kSumCaptions[kMonths], &sums.year, kSum);
    fields[kMonths + 1] = StoredField(names[kMonths + 1], kSumCaptions[kMonths + 1], &sums.total, kSum);
    return fields;
}

// Every field of the arrays, in order.
template <size_t A, size_t B, size_t C>
constexpr FieldList<A + B + C> JoinFields(MeroFD (&a)[A], std::array<MeroFD, B>& b, MeroFD (&c)[C]) {
    FieldList<A + B + C> list{};
    size_t at = 0;
    for (MeroFD& field : a) list.fields[at++] = &field;
    for (MeroFD& field : b) list.fields[at++] = &field;
    for (MeroFD& field : c) list.fields[at++] = &field;
    return list;
}

}  // namespace velta::estimates
