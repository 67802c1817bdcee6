/*
 * Looks up linked fields by name and copies one field's value to those found after it, passing
 * over any that are not data fields.
 */
#include "namesake_fields.h"

#include "velta/fields.h"
#include "velta/values.h"

namespace velta::obligations {

MeroFD* TemplateField(const char* name) { return rt::AsDataField(rt::XEnvFindFD(name)); }

void CopyToNamesakes(MeroFD* field) {
    if (field == nullptr) return;
    for (FdHead* next = rt::XEnvFindNextFD(field); next != nullptr; next = rt::XEnvFindNextFD(next))
        if (MeroFD* namesake = rt::AsDataField(next); namesake != nullptr) rt::XFldAssign(namesake, field);
}

}  // namespace velta::obligations
