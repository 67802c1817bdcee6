// The table service's flag word and cursor options of a base, kept apart from the guarded wrappers so that a library
// without a module record can call it.
#include "service_call.h"
#include "velta/tables.h"

namespace velta::rt {

uint32_t IMeroBase_SetFlags(TableDescr* base, uint32_t flags) {
    return ServiceCall<&IMeroBaseService::SetFlags>(base, flags);
}

int IMeroBase_Op16(TableDescr* base, int value) { return ServiceCall<&IMeroBaseService::Op16>(base, value); }
int IMeroBase_Op27(TableDescr* base, int value) { return ServiceCall<&IMeroBaseService::Op27>(base, value); }

}  // namespace velta::rt
