// The list of interface binders that start-up walks.
#pragma once

#include <cstdint>

#include "velta/abi/com.h"

namespace velta::rt {

struct BinderNode {
    BinderNode* next;
    void** global;
    int32_t state;  // -1 while the global holds the marker value -1, which is never bound nor released
    bool (*binder)(IMeroUnknown* parent);
};

void LoadPlatformDirectory();
bool BindPlatformInterfaces();
void ReleasePlatformInterfaces();

}  // namespace velta::rt
