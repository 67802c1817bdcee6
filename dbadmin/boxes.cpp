/*
 * Shows the box only when both the system layer and its MessageBox entry exist; otherwise prints
 * caption and text and answers 0.
 */
#include "boxes.h"

#include <cstdio>

#include "velta/system_access.h"

namespace velta::penrook {

int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) {
    if (const SystemApi* system = rt::Sys(); system != nullptr && system->MessageBox != nullptr) {
        return system->MessageBox(text.c_str(), caption.c_str(), flags);
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return 0;
}

}  // namespace velta::penrook
