// The budget tree is compiled into this test with the run time it uses; the run time's reports name
// this record's module.
#include "velta/module.h"

VELTA_MODULE_RECORD("TestBudgetTree", "TEST BUDGET TREE", "TST", Direct)

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {};
