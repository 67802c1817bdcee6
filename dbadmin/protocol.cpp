/*
 * Hands a finished line to the kernel's protocol as the argument of a fixed "%s", so percent signs
 * in it are written as they stand.
 */
#include "protocol.h"

#include <cstdarg>

#include "velta/abi/procs/sql_protocol.h"
#include "velta/proc.h"

namespace velta::penrook {

namespace {

void WriteFormatted(const char* format, ...) {
    static rt::Proxy<decl::quentar::s_WriteProtocol_> proxy;
    // The proxy takes a va_list, which only a variadic function can make.
    va_list args;
    va_start(args, format);
    proxy(format, args);
    va_end(args);
}

}  // namespace

void WriteProtocol(const std::string& line) { WriteFormatted("%s", line.c_str()); }

}  // namespace velta::penrook
