// The filter template view (form "FIN\wSelvanFltVd"): the named filter views of the calling window's
// report engine. The engine is not the view's; its handler comes with the filter views.
#pragma once

#include "velta/abi/forms.h"
#include "velta/module.h"

namespace velta::budget {

class CBldBdjTreeAndCrc32;

class CBdjFltVd final : public MeroBFrame {
public:
    static constexpr char kForm[] = "FIN\\wSelvanFltVd";

    explicit CBdjFltVd(CBldBdjTreeAndCrc32* engine) : MeroBFrame(kForm, &rt::g_meroModule), engine_(engine) {}

    CBldBdjTreeAndCrc32* Engine() const { return engine_; }

private:
    CBldBdjTreeAndCrc32* engine_;
};

}  // namespace velta::budget
