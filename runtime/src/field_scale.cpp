// The scaled form of a numeric field: the type that carries decimals, and the decimals.
#include "velta/boxes.h"
#include "velta/fields.h"

namespace velta::rt {

namespace {

// A plain numeric type and its scaled twin.
constexpr struct {
    uint32_t plain;
    uint32_t scaled;
} kScaled[] = {{2, 86}, {3, 87}, {16, 85}, {17, 80}, {18, 81}, {19, 82}, {20, 89}, {21, 84}};

}  // namespace

MeroFD* SetFieldScale(MeroFD* fd, int decimals) {
    if (fd == nullptr) return fd;
    if (fd->type == kTypeBytes || fd->type == kTypeText) {
        XMessBoxFmt("Ошибка SetFieldScale", "Поле: %s - не числовое", fd->name);
        return fd;
    }
    fd->decimals = static_cast<uint8_t>(decimals);
    for (const auto& pair : kScaled)
        if (fd->type == pair.plain) fd->type = pair.scaled;
    return fd;
}

}  // namespace velta::rt
