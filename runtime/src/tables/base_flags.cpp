// The table service's flag word of a base, kept apart from the guarded wrappers so that a library
// without a module record can call it.
#include "service_call.h"
#include "velta/tables.h"

namespace velta::rt {

uint32_t IMeroBase_SetFlags(TableDescr* base, uint32_t flags) {
    return ServiceCall<&IMeroBaseService::SetFlags>(base, flags);
}

}  // namespace velta::rt
