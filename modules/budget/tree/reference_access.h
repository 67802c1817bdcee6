// The reference statements as the current user and firm get them: the saved used-analytics option,
// the access check "qSprAcc" and the builders with the system information filled in.
#pragma once

#include <cstdint>
#include <string>

#include "reference_sources.h"

namespace velta::budget {

// The budget register's setting block of the user: QUENTAR task 468, 32 bytes, byte 30 the option.
constexpr uint32_t kRegisterSettingsTask = 468;
constexpr uint32_t kRegisterSettingsSize = 32;
constexpr unsigned kUsedAnalyticsByte = 30;

// Whether the user's saved settings ask for the used analytics only.
bool UsedAnalyticsOnly();
// The options of the current user, server and dictionary language.
SourceOptions CurrentSourceOptions();
// Whether the user has an access object of the type (for types 5 and 9, in the kind's custom
// dictionary). A check that cannot run answers true: the reference is then limited, not opened whole.
bool HasAccessObjects(int32_t accessType, uint16_t kind);

std::string ReferenceSourceSql(uint16_t kind, uint32_t structure);
std::string AccessSourceSql(uint16_t kind, uint32_t structure, int32_t accessType);

}  // namespace velta::budget
