// The progress indicator; in debug mode its opening and closing are counted as a pair.
#include "velta/indicator.h"

#include <cstdarg>

#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/exit_checks.h"
#include "velta/proc.h"

namespace velta {

namespace {

namespace kavune = decl::kavune;

// Opening and closing must be counted under this same name, or the registry could not match them
// and would report both.
constexpr const char* kIndicatorCreator = "s_InitIndic_";
constexpr size_t kDfmCaptionBytes = 1024;

// The mode is tested at each opening and again at each closing, so the pair balances as long as
// the mode does not change in between.
void CountOpened() {
    if (rt::DebugMode()) rt::s_Cnt_RegisterConstructor(kIndicatorCreator);
}

}  // namespace

// The further arguments travel as a va_list that is valid until va_end, so the called procedure
// must not keep it. The same holds for the address of the local byte.
CIndic::CIndic(uint32_t messageCode, int32_t first, int32_t second, ...) {
    static rt::Proxy<kavune::s_SprInitIndic2_> s_SprInitIndic2_;
    CountOpened();
    uint8_t byte = 0;
    va_list args;
    va_start(args, second);
    s_SprInitIndic2_(messageCode, first, second, &byte, args);
    va_end(args);
}

CIndic::CIndic(const char* title, int32_t count, ...) {
    static rt::Proxy<kavune::s_InitIndic2_> s_InitIndic2_;
    CountOpened();
    uint8_t byte = 0;
    va_list args;
    va_start(args, count);
    s_InitIndic2_(title, count, &byte, args);
    va_end(args);
}

namespace rt {

// The caption is passed through XDfmText first, and the result becomes the title.
void XInitIndicDfm(const char* caption, int32_t count) {
    char title[kDfmCaptionBytes];
    XDfmText(caption, title, sizeof title);
    const CIndic indicator(title, count);
}

}  // namespace rt

void CIndic::Redraw(int32_t position) {
    static rt::Proxy<kavune::s_RedrawIndic_> s_RedrawIndic_;
    s_RedrawIndic_(position, nullptr);
}

// The closing is counted after the call, and a failure inside it does not skip the count.
void CIndic::Close() {
    static rt::Proxy<kavune::s_TermIndic_> s_TermIndic_;
    s_TermIndic_();  // the proxy lets no exception through
    if (rt::DebugMode()) rt::s_Cnt_RegisterDestructor(kIndicatorCreator, "s_TermIndic_");
}

}  // namespace velta
