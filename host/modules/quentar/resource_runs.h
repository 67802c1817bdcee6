// QUENTAR's resource runs, as far as modules rely on them: a run starts with the caller's two
// resource flag sets and ends; the transcript notes both, and an end without a start answers 0.
#pragma once

#include <cstdint>

namespace velta::host {

class ProcedureTable;

class ResourceRuns {
public:
    explicit ResourceRuns(ProcedureTable& quentar);

    static int RunInit(uint32_t* first, uint32_t* second);
    static int RunTerm();

private:
    int open_ = 0;
};

}  // namespace velta::host
