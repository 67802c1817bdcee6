// Exports whose work comes with later parts of the library: each answers its failure code.
#include "exports.h"
#include "result_codes.h"

using velta::penrook::kMissingOrNotCreated;
using velta::penrook::NotBuilt;

int BaseStore(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseStoreEx(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseFlooder(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseFlooderL(void*, const char*, const char*, const char*, const char*, const char*, char*, char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseFlooderEx(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                  const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int ClearTables(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int UpdateSQLObjects(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int OnlyConvert(void*, const char*, const char*, const char*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int ConvertBases(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
