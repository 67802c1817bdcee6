// The frame of one of this module's form resources.
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"
#include "velta/module.h"

namespace velta::rt {

// Static like every frame. With a handler the frame passes the form's events to it; without one
// the frame handles none, and the callback record given to XRunForm routes them.
template <FormHandler kHandler = nullptr>
class FormFrame final : public MeroBFrame {
public:
    explicit FormFrame(const char* form) : MeroBFrame(form, &g_meroModule) {}

    int OnEvent(int event, intptr_t argument) override {
        if constexpr (kHandler != nullptr) return kHandler(event, argument);
        return MeroBFrame::OnEvent(event, argument);
    }
};

}  // namespace velta::rt
