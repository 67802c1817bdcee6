/*
 * Runs a script file through the proxy of s_SQL_ExecuteScriptFile_ and returns its answer
 * unchanged.
 */
#include "script_file.h"

#include "velta/proc.h"
#include "velta/procs/maltorn.h"

namespace velta::penrook {

uint8_t ExecuteScriptFile(const char* path) {
    static rt::Proxy<decl::maltorn::s_SQL_ExecuteScriptFile_> proxy;
    return proxy(path);
}

}  // namespace velta::penrook
