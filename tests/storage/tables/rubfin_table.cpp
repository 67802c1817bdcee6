/*
 * Ties the members of a test table object to the descriptors the table service reads: a test fills
 * the members, passes the descriptor, and finds records read back in the same members.
 */
#include "rubfin_table.h"

#include <cstring>

#include "values/text.h"

namespace velta::storage::testing {

namespace {

// 1 unique on RubFin_Rcd; 2 on RubFin_RecRcd, RubFin_Dt; 3 on RubFin_NmrR; 4 on RubFin_RecRcd,
// RubFin_Rcd; 5 on RubFin_Dt, RubFin_RecRcd, RubFin_Rcd.
constexpr uint8_t kIndexes[] = {5, 1, 0x01, 0, 2, 0x42, 1, 2, 3, 0x41, 3, 4, 0x42, 1, 0, 5, 0x43, 2, 1, 0};

}  // namespace

// The field descriptors keep the addresses of this object's members, so the object must outlive
// their use.
RubFinTable::RubFinTable(const char* name, const char* file)
    : fields_{DataField("RubFin_Rcd", &rcd, kTypeInt32), DataField("RubFin_RecRcd", &recRcd, kTypeInt32),
              DataField("RubFin_Dt", &date, kTypeDate), DataField("RubFin_NmrR", number, kTypeText, 20),
              DataField("RubFin_Sm", &sum, kTypeSum, 0, 2)} {
    // The sixth entry of list_ stays null from its initialiser and marks the end of the list.
    for (int i = 0; i < 5; ++i) list_[i] = &fields_[i];
    descriptor_.name = name;
    descriptor_.kind = kFdTable;
    descriptor_.fields = list_;
    descriptor_.file = file;
    descriptor_.indexes = kIndexes;
}

void RubFinTable::SetNumber(const std::string& text) { values::CopyStr(number, text.c_str(), 20); }

void RubFinTable::Set(int32_t newRcd, int32_t newRecRcd, uint16_t newDate, const std::string& newNumber,
                      int64_t newSum) {
    rcd = newRcd;
    recRcd = newRecRcd;
    date = newDate;
    SetNumber(newNumber);
    sum = newSum;
}

}  // namespace velta::storage::testing
