// What the form binds for the document that the save of a legal commitment reads besides the
// editor's working fields; the settings and the caller's list it takes from the run (g_cargo,
// g_run.request).
#pragma once

#include <cstdint>

#include "velta/abi/platform.h"

namespace velta::savrel {

struct SaveContext {
    IMeroAttach* attach;  // the form's attachments, while attachOn
    uint8_t attachOn;
    int32_t estimate;  // the estimate record the document is linked to, 0 for none
};

extern SaveContext g_saveContext;

}  // namespace velta::savrel
