#include "procedure_table.h"

#include "host.h"

namespace velta::host {

bool RecordingCalls() {
    Host* host = Host::Current();
    return host != nullptr && host->config().recordCalls;
}

void RecordCall(const char* module, const char* procedure, const std::string& arguments) {
    if (RecordingCalls()) Host::Current()->transcript().Call(std::string(module) + "." + procedure + "(" + arguments + ")");
}

}  // namespace velta::host
