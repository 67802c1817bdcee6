// The conversion with logging through the starter of a temporary station.
#include "exports.h"
#include "result_codes.h"

int LogConvert(void*, void*, const char*, uint32_t, uint32_t, uint32_t, uint32_t) {
    return velta::penrook::NotBuilt<1>();
}
int LogConvertFirst(void*, void*, const char*, uint32_t, uint32_t, uint32_t, uint32_t) {
    return velta::penrook::NotBuilt<1>();
}
