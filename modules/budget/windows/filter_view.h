// The filter template view (form "FIN\wSelvanFltVd"): the named filter views of the calling window's
// report engine, each user's current view per budget, and the filter form run for a view.
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"
#include "velta/module.h"

namespace velta::budget {

class CBldBdjTreeAndCrc32;

class CBdjFltVd final : public MeroBFrame {
public:
    static constexpr char kForm[] = "FIN\\wSelvanFltVd";

    explicit CBdjFltVd(CBldBdjTreeAndCrc32* engine) : MeroBFrame(kForm, &rt::g_meroModule), engine_(engine) {}

    // Runs the list modally (mode 1 the extended run); true when it ended with a code other than 0.
    bool Run(int mode);
    int OnEvent(int event, intptr_t argument) override;
    // Null once the list ended by a choice, or by a cancel that restored the stored view.
    CBldBdjTreeAndCrc32* Engine() const { return engine_; }

private:
    int Open();
    void SetMenuStates();
    void ShowRowStyle();
    void Choose();
    void Cancel();
    void EditView(int32_t view);
    void DeleteView();

    CBldBdjTreeAndCrc32* engine_;
};

}  // namespace velta::budget
