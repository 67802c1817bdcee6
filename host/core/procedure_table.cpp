#include "procedure_table.h"

#include "host.h"

namespace velta::host {

void RecordCall(const char* module, const char* procedure, const std::string& arguments) {
    if (Host* host = Host::Current()) host->transcript().Call(std::string(module) + "." + procedure + "(" + arguments + ")");
}

}  // namespace velta::host
