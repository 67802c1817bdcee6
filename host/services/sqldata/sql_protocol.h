// The SQL protocol: KAVUNE's records of statement executions, kept in the work database's table
// SqlProt, and QUENTAR's protocol lines, kept in the transcript while the linker's SQL-protocol
// flag is set.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "velta/abi/platform.h"

namespace velta::host {

class Host;

class SqlProtocol {
public:
    explicit SqlProtocol(Host& host);

    static int WriteSqlProt(uint32_t milliseconds, const char* statementName, const char* text, IMeroModule* module,
                            int reserved, int64_t rows);
    static int WriteProtocol(const char* format, va_list args);
};

}  // namespace velta::host
