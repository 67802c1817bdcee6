// The module's side of the host's linker: registering exports, resolving imports.
#include "velta/module.h"

namespace velta::rt {

namespace {

// Filled by the first successful lookup and kept from then on.
ModuleLinker* g_linker;

ModuleLinker* XLinkGetTable() {
    Variant value;
    if (g_meroEnv == nullptr || g_meroEnv->GetVariable(kEnvLinkerTable, &value) == 1) return nullptr;
    return static_cast<ModuleLinker*>(value.value.pointer);
}

// A failed lookup leaves the cache null, so the next call tries again. This lets calls made before
// the environment is ready fail without spoiling later ones.
ModuleLinker* Linker() {
    if (g_linker == nullptr) g_linker = XLinkGetTable();
    return g_linker;
}

}  // namespace

int XLinkRegisterModule(const ModuleExports* exports) {
    ModuleLinker* linker = Linker();
    return linker ? linker->registerModule(exports) : 0;
}

// A result of 0 can come from the linker itself or from there being no linker.
int XLinkResolve(ImportRecord* record) {
    ModuleLinker* linker = Linker();
    return linker ? linker->resolve(record) : 0;
}

int XLinkUnregisterModule(const char* code) {
    ModuleLinker* linker = Linker();
    return linker ? linker->unregisterModule(code) : 0;
}

// The table's entry may be null, so it is tested as well, and the note is then dropped silently.
void NoteSwallowed(const ImportRecord& record, const char* what) {
    ModuleLinker* linker = Linker();
    if (linker != nullptr && linker->noteSwallowed != nullptr) linker->noteSwallowed(&record, what);
}

// Without a linker the flags read as 0, as if none were set.
uint32_t LinkerFlags() {
    ModuleLinker* linker = Linker();
    return linker ? linker->flags : 0;
}

}  // namespace velta::rt
