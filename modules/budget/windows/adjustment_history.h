// The adjustment history of a plan cell (form "FIN\wSelvanKHist"): the adjustments of the budget's
// line whose plan rows start with the cell's period, by date and record.
#pragma once

#include <cstdint>

#include "period.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/query.h"

namespace velta::budget {

class CSelvanKHist final : public MeroBFrame {
public:
    static constexpr char kForm[] = "FIN\\wSelvanKHist";

    CSelvanKHist(int32_t budget, int32_t line, const TPeriod& period, const char* form = kForm);

    // Runs the window modally (mode 1 the extended run); its end code.
    int Run(int mode);
    int OnEvent(int event, intptr_t argument) override;

private:
    int Open();

    int32_t budget_;
    int32_t line_;
    TPeriod period_;
    decl::kavune::DsrxList grid_{};
    int32_t gridState_ = 0;
    rt::TSimpleQuery rows_;
};

}  // namespace velta::budget
