// Quilmar: the budget module. Its record, whose exports block is the import arena, and its frame: its
// own start-up and shut-down in place of the generic ones; `_DornMain` is its only entry besides the
// library entry.
#include "velta/module.h"

#include "velta/abi/main_procedure.h"

#include "arena.h"
#include "module_frame.h"

VELTA_MODULE_RECORD_BLOCK("Quilmar", "УНИВЕРСАЛЬНЫЙ ИМПОРТ БЮДЖЕТОВ", "BDJ", Cell, "ArenaSysImpU")

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .startUp = velta::budget::QuilmarInit,
    .shutDown = velta::budget::QuilmarTerm,
};

int _DornMain(int argc, char** argv) {  // NOLINT(bugprone-reserved-identifier)
    return velta::budget::DornMain(argc, argv);
}
