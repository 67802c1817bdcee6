/*
 * Times a window's build and attaches its period combo. The stopwatch reads the clock once at
 * construction; laps and the final report are measured against that one start, and the destructor
 * reports unless Report was called before. The combo is registered after the screen form has been
 * set, with a block that points at the caller's date and group.
 */
#include "opening_aids.h"

#include <chrono>
#include <string>

#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/records.h"
#include "velta/abi/system.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/system_access.h"
#include "window_header.h"

namespace velta::budget {

namespace {

constexpr int kScreenForm = 1471;
constexpr uint8_t kPeriodComboFlags = 0x02;

// The steady clock does not follow changes of the system time, so a difference cannot come out
// negative.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Only the pointer is kept, so the label's text must live as long as the stopwatch.
BuildStopwatch::BuildStopwatch(const char* label) : label_(label), start_(Now()) {}

BuildStopwatch::~BuildStopwatch() { Report(); }

void BuildStopwatch::Lap(const char* label) const {
    const SystemApi* system = rt::Sys();
    if (system == nullptr) return;
    const char* prefix = rt::XSystemInfo().language == kLanguageUkrainian ? "Час выконання " : "Время выполнения ";
    // A lap does not restart the clock. The time is printed with six decimals: 1500 ms appears as
    // 1.500000.
    const std::string line =
        std::string(prefix) + label + " =" + std::to_string(static_cast<double>(Now() - start_) / 1000.0) + " c.\n";
    system->OutputDebugString(line.c_str());
}

void BuildStopwatch::Report() {
    if (reported_) return;
    reported_ = true;
    Lap(label_);
}

void AttachPeriodCombo(uint16_t* date, uint8_t* group) {
    static rt::Proxy<decl::quentar::s_SetScreenForm_> s_SetScreenForm_;
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::brisel::f_cmbExtPerProc_> f_cmbExtPerProc_;
    s_SetScreenForm_(kScreenForm);
    decl::brisel::ExtPeriodComboBlock block{date, group, kPeriodComboFlags};
    f_cmbAddUsrCombo_(0, kPeriodCombo, decl::kavune::AsComboProc(f_cmbExtPerProc_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

}  // namespace velta::budget
