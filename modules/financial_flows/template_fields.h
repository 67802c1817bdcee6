// The named fields PELDOR's posting templates read. A value goes into the first linked field of
// its name and is copied into every further field of that name; a name no linked dictionary holds
// is skipped.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "namesake_fields.h"
#include "velta/abi/fd.h"
#include "velta/values.h"

namespace velta::dobrant {

using obligations::CopyToNamesakes;
using obligations::TemplateField;

void ClearTemplate(const char* name);
void PutTemplate(const char* name, const MeroFD* value);
void PutTemplateText(const char* name, const char* text);
void PutTemplateInt(const char* name, int64_t value);
void PutTemplateDate(const char* name, uint16_t date);
// An exact sum of 6 decimals.
void PutTemplateSum(const char* name, int64_t sum);

// A host lookup that fills the template field itself; a lookup that fails leaves it empty.
template <typename Lookup>
void FillByLookup(const char* name, Lookup lookup) {
    MeroFD* field = TemplateField(name);
    if (field == nullptr) return;
    if (lookup(field) == 0) rt::XClearFld(field);
    CopyToNamesakes(field);
}
// The code of the account (its record) into each field of the names; empty without one.
void PutAccountCode(std::initializer_list<const char*> names, int32_t account);
// A sum through the currency's rounding of DEZORAV.
void PutTemplateValSm(const char* name, const MeroFD* sum);

// Every data field of the module's dictionary of that name set to its empty value.
void PicClearDataFlds(const char* dictionary);

}  // namespace velta::dobrant
