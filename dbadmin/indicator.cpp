/*
 * Forwards opening, moving and closing the progress indicator to the window system through proxies
 * that are each built at the first call and then reused.
 */
#include "indicator.h"

#include <cstdarg>

#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::penrook {

namespace {

namespace kavune = decl::kavune;

// The title travels with no further arguments.
void OpenWith(const char* title, int32_t count, ...) {
    static rt::Proxy<kavune::s_InitIndic2_> proxy;
    uint8_t byte = 0;
    va_list args;
    // The ellipsis serves only to obtain a va_list to forward; it is empty, so nothing may be read
    // from it.
    va_start(args, count);
    proxy(title, count, &byte, args);
    va_end(args);
}

}  // namespace

void OpenIndicator(const char* title, int32_t count) { OpenWith(title, count); }

void MoveIndicator(int32_t position) {
    static rt::Proxy<kavune::s_RedrawIndic_> proxy;
    proxy(position, nullptr);
}

void CloseIndicator() {
    static rt::Proxy<kavune::s_TermIndic_> proxy;
    proxy();
}

}  // namespace velta::penrook
