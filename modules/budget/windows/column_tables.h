// The module-wide tables of the budget grid's period columns, which the model built last fills and
// the plan/fact window reads, and the budget and structure the budget window made current.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace velta::budget {

struct ColumnInfo {
    uint16_t date;  // period start
    uint32_t columnId;
    int32_t kind;
    int32_t source;  // fact-source number, -1 for plan and balance columns
    uint8_t hideDeviation;
};

struct ColumnTables {
    // By (column id, fact-source number).
    std::map<std::pair<uint32_t, int32_t>, ColumnInfo> info;
    // By (period start, kind, fact-source number).
    std::map<std::tuple<uint16_t, int32_t, int32_t>, uint32_t> ids;
    std::map<uint32_t, int32_t> sources;
};

ColumnTables& ModuleColumnTables();

int32_t CurrentBudget();
void SetCurrentBudget(int32_t budget);
int32_t CurrentBudgetStructure();
void SetCurrentBudgetStructure(int32_t structure);
class TBdjData;
// The data model of the budget window that opened last; null when none is open.
TBdjData* CurrentBudgetModel();
void SetCurrentBudgetModel(TBdjData* model);

}  // namespace velta::budget
