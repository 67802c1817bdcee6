// The protocol writers that the query classes call in debug mode.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "velta/abi/platform.h"
#include "velta/abi/proc.h"

namespace velta::decl::quentar {

// One protocol line, written only while the linker's SQL-protocol flag is set; the arguments
// travel as one pointer.
VELTA_PROCEDURE(QUENTAR, s_WriteProtocol_, int(const char* format, va_list args));

}  // namespace velta::decl::quentar

namespace velta::decl::kavune {

// One SQL protocol record: the milliseconds a statement took, its name and text, the module that
// ran it and the rows it gave; 1 when written.
VELTA_PROCEDURE(KAVUNE, s_WriteSqlProt_,
                int(uint32_t milliseconds, const char* statementName, const char* text, IMeroModule* module,
                    int reserved, int64_t rows));

}  // namespace velta::decl::kavune
