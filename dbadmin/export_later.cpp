// Exports whose work comes with later parts of the library: each answers its failure code.
#include "exports.h"
#include "result_codes.h"

using velta::penrook::kMissingOrNotCreated;
using velta::penrook::NotBuilt;

int OnlyConvert(void*, const char*, const char*, const char*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int ConvertBases(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
