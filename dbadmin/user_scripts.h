// The user scripts a firm's rebuild runs after its server objects: the scripts of the SQL folder
// and the scripts its list files name, each run by the kernel's script runner.
#pragma once

#include <string>

namespace velta::penrook {

// "QZSRV:SQL\USERSCRIPT_*.SQL" (the script USERSCRIPT), then the firm's list, else the common list.
void RunUserScripts(unsigned firm);
// Runs the script of every non-empty line of the list (a path beside the list); how many ran.
int RunScriptList(const std::string& listFile);

}  // namespace velta::penrook
