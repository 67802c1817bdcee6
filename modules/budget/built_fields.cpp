/*
 * Makes and frees run-time field descriptors through the data manager; in trace mode both steps
 * report under the name "BuildField", so a descriptor made here but freed directly with DmFreeFD
 * would stay counted as alive.
 */
#include "built_fields.h"

#include "velta/exit_checks.h"
#include "velta/fields.h"

namespace velta::budget {

namespace {

constexpr char kBuilder[] = "BuildField";
constexpr char kDestroyer[] = "DestroyField";

}  // namespace

MeroFD* BuildField(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int flag, const char* caption) {
    MeroFD* fd = rt::DmCreateFD(type, length, decimals, name, flag, 0);
    if (fd == nullptr) return nullptr;
    fd->caption = caption;
    if (rt::DebugMode()) rt::s_Cnt_RegisterConstructor(kBuilder);
    return fd;
}

void DestroyField(MeroFD* fd) {
    if (fd == nullptr) return;
    if (rt::DebugMode()) rt::s_Cnt_RegisterDestructor(kBuilder, kDestroyer);
    rt::DmFreeFD(fd);
}

}  // namespace velta::budget
