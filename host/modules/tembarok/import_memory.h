// The running import's memory: one field per column of the import's layout, named as the layout
// names it, registered and linked as a dictionary of TEMBAROK for the length of the run. The
// exchange component reads each record into these fields, and a module's hook copies them into its
// own layout dictionary by name.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "exchange/layout.h"
#include "velta/abi/fd.h"

namespace velta::host {

class Platform;

class ImportMemory {
public:
    ImportMemory(Platform& platform, const exchange::Layout& layout);
    ~ImportMemory();
    ImportMemory(const ImportMemory&) = delete;
    ImportMemory& operator=(const ImportMemory&) = delete;

private:
    Platform& platform_;
    FdHead header_;
    std::deque<std::vector<int64_t>> storage_;
    std::deque<MeroFD> fields_;
    std::vector<PIC> chain_;
};

}  // namespace velta::host
