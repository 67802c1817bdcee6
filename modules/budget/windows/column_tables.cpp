/*
 * Holds the single set of column tables and the current budget, structure and model that the
 * module's windows share, without any locking.
 */
#include "column_tables.h"

namespace velta::budget {

namespace {

ColumnTables g_columnTables;
int32_t g_currentBudget = 0;
int32_t g_currentStructure = 0;
// Not owned: whoever sets it must replace it or set null before the model is destroyed.
TBdjData* g_currentModel = nullptr;

}  // namespace

ColumnTables& ModuleColumnTables() { return g_columnTables; }

int32_t CurrentBudget() { return g_currentBudget; }
void SetCurrentBudget(int32_t budget) { g_currentBudget = budget; }

int32_t CurrentBudgetStructure() { return g_currentStructure; }
void SetCurrentBudgetStructure(int32_t structure) { g_currentStructure = structure; }

TBdjData* CurrentBudgetModel() { return g_currentModel; }
void SetCurrentBudgetModel(TBdjData* model) { g_currentModel = model; }

}  // namespace velta::budget
