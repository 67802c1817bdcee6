// The platform as the library binds it: nothing at load, everything at the first connection of a
// catalogue, which registers the host process with the environment as "BaseFlooder". Nothing is
// released before the process ends.
#pragma once

#include <string>

#include "velta/abi/platform.h"

namespace velta::penrook {

// The interfaces that only this library binds (the others are the run time's globals).
extern IMeroMemory* g_meroMemory;
extern IMeroAliasService* g_meroAliasService;
extern IMeroModeSwitch* g_meroModeSwitch;

bool BindMeroAliasService(IMeroUnknown* parent);
bool BindMeroModeSwitch(IMeroUnknown* parent);
bool BindMeroMemory(IMeroUnknown* parent);

// The longest platform directory the platform libraries are loaded from.
inline constexpr size_t kFactoryDirMax = 199;
// Makes the directory the one platform libraries are loaded from; false (nothing changed) when it
// is longer than kFactoryDirMax.
bool SetFactoryDir(const std::string& directory);

// Binds every interface of the list that is still empty, then registers the process; 0 at once when
// it is registered, E_NOINTERFACE when a binding failed (nothing registered: the next call tries
// again), else the environment's answer.
HRESULT RegisterWithPlatform(void* instance, const char* moduleName);
// Whether every interface of the list is bound.
bool PlatformBound();

// The data manager of the library's registration, made at its first use; null before it.
IMeroDataManager* LibraryDataManager();

// The library's own image, taken when it is loaded.
void* InstanceHandle();

}  // namespace velta::penrook
