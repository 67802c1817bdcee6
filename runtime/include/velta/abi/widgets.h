// The window library's control object as the window system hands it to modules.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/platform.h"

namespace velta::Kavune {

// A control object of the window library; only the window system creates and resolves them.
class TObject {
public:
    // The control's display text.
    virtual const char* Text() = 0;

protected:
    ~TObject() = default;
};

// A registered reference key; 0 when empty. The reference is registered by address, so it is
// neither copied nor moved.

}  // namespace velta::Kavune
