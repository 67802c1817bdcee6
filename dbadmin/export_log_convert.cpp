// The conversion with logging through the starter of a temporary station.
#include "exports.h"
#include "log_convert.h"
#include "result_codes.h"

namespace {

int Convert(const char* module, const char* root, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    // A null root answers 1, the failure code, before the starter is touched; an empty root still
    // goes on.
    if (root == nullptr) return 1;
    return velta::penrook::Guarded(1, [&] {
        // The four numbers travel as one group in the caller's order.
        return velta::penrook::RunLoggedConversion(module, root, {v1, v2, v3, v4});
    });
}

}  // namespace

int LogConvert(void*, void*, const char* root, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    // This export and LogConvertFirst differ in nothing but the module name they pass.
    return Convert("vaskirna", root, v1, v2, v3, v4);
}

int LogConvertFirst(void*, void*, const char* root, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    return Convert("tremol", root, v1, v2, v3, v4);
}
