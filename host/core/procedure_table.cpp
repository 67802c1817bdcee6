/*
 * Ties procedure calls and registrations to the current host's transcript; without a current host
 * nothing is written, yet DeclaredFor still gives its answer.
 */
#include "procedure_table.h"

#include "host.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

bool RecordingCalls() {
    Host* host = Host::Current();
    // The null test comes first, which lets RecordCall use Current() without a test of its own.
    return host != nullptr && host->config().recordCalls;
}

void RecordCall(const char* module, const char* procedure, const std::string& arguments) {
    if (RecordingCalls())
        Host::Current()->transcript().Call(std::string(module) + "." + procedure + "(" + arguments + ")");
}

bool DeclaredFor(const std::string& owner, const char* declared, const char* procedure) {
    if (ascii::SameName(owner, declared)) return true;
    if (Host* host = Host::Current())
        host->transcript().Note(std::string("procedure ") + declared + "." + procedure + " refused by module " + owner +
                                ": declared for another module");
    return false;
}

}  // namespace velta::host
