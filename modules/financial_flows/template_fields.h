// The named fields PELDOR's posting templates read. A value goes into the first linked field of
// its name and is copied into every further field of that name; a name no linked dictionary holds
// is skipped.
#pragma once

#include <cstdint>

#include "namesake_fields.h"
#include "velta/abi/fd.h"

namespace velta::dobrant {

using obligations::CopyToNamesakes;
using obligations::TemplateField;

void ClearTemplate(const char* name);
void PutTemplate(const char* name, const MeroFD* value);
void PutTemplateText(const char* name, const char* text);
void PutTemplateInt(const char* name, int64_t value);
// An exact sum of 6 decimals.
void PutTemplateSum(const char* name, int64_t sum);

// Every data field of the module's dictionary of that name set to its empty value.
void PicClearDataFlds(const char* dictionary);

}  // namespace velta::dobrant
