// What only the module start-up does with the binder list.
#pragma once

#include "velta/platform_binding.h"

namespace velta::rt {

void LoadPlatformDirectory();
void ReleasePlatformInterfaces();

}  // namespace velta::rt
