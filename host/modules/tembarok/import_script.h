// The script of an import layout as BRISEL's YScriptCalculate_ runs it for the universal import:
// at each record it gives the named fields their values, written as the fields' columns would hold
// them ("12.50", "20260131", a text). A test makes one and hands it to the import run.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velta::host {

class ProcedureTable;

struct ImportScript {
    std::vector<std::pair<std::string, std::string>> values;  // field name, value
};

void AddImportScripts(ProcedureTable& brisel);

}  // namespace velta::host
