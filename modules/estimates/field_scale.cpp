#include "field_scale.h"

#include <cstdarg>

#include "velta/boxes.h"

namespace velta::estimates {

namespace {

constexpr uint32_t kBytes = 128;
constexpr uint32_t kText = 129;

// A plain numeric type and its scaled twin.
constexpr struct {
    uint32_t plain;
    uint32_t scaled;
} kScaled[] = {{2, 86}, {3, 87}, {16, 85}, {17, 80}, {18, 81}, {19, 82}, {20, 89}, {21, 84}};

void Scale(MeroFD* field, int decimals) {
    if (field->type == kBytes || field->type == kText) {
        rt::XMessBoxStr("Ошибка SetFieldScale", "Поле: %s - не числовое", 0, 0, field->name);
        return;
    }
    field->decimals = static_cast<uint8_t>(decimals);
    for (const auto& pair : kScaled)
        if (field->type == pair.plain) field->type = pair.scaled;
}

}  // namespace

void SetFieldScale(int decimals, ...) {
    va_list fields;
    va_start(fields, decimals);
    while (MeroFD* field = va_arg(fields, MeroFD*)) Scale(field, decimals);
    va_end(fields);
}

}  // namespace velta::estimates
