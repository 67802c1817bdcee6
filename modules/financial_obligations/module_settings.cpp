/*
 * Defines the shared settings and cargo; the export loads the settings through the caller's cargo.
 */
#include "module_settings.h"

namespace velta::brasko {

obligations::DocumentSettings g_settings;
obligations::ObligationCargo g_cargo;

int s_LoadBAcCargoFinOb_(obligations::ObligationCargo* cargo, int32_t) {
    if (cargo == nullptr) return 0;
    return g_settings.Load(*cargo);
}

}  // namespace velta::brasko
