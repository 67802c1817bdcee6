/*
 * Copies text between strings and fixed-width field storage, treating a null field, another type
 * or null storage as no text.
 */
#include "text_fields.h"

#include <cstring>

#include "values/text.h"

namespace velta::host {

namespace {

bool IsText(const MeroFD* field) { return field != nullptr && field->type == kTypeText && field->storage != nullptr; }

}  // namespace

std::string ReadTextField(const MeroFD* field) {
    if (!IsText(field)) return {};
    const auto* text = static_cast<const char*>(field->storage);
    // strnlen stops at the width, so text filling the whole field needs no terminator.
    return std::string(values::TrimRightView(std::string_view(text, strnlen(text, field->length))));
}

bool WriteTextField(MeroFD* field, std::string_view text) {
    if (!IsText(field)) return false;
    values::CopyStr(static_cast<char*>(field->storage), std::string(text).c_str(), field->length);
    return true;
}

}  // namespace velta::host
