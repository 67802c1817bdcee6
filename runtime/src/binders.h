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
// An object of a platform class from the class factory of its library in the platform directory,
// else by in-process creation.
HRESULT CreatePlatformObject(const Guid& clsid, const Guid& iid, const char* library, void** out);
bool BindPlatformInterfaces();
void ReleasePlatformInterfaces();

}  // namespace velta::rt
