/*
 * Applies one scale to a variable list of field pointers, stopping at the null that ends it.
 */
#include "field_scale.h"

#include <cstdarg>

#include "velta/fields.h"

namespace velta::estimates {

void SetFieldScale(int decimals, ...) {
    va_list fields;
    va_start(fields, decimals);
    while (MeroFD* field = va_arg(fields, MeroFD*)) rt::SetFieldScale(field, decimals);
    va_end(fields);
}

}  // namespace velta::estimates
