// A resource run of QUENTAR for a scope: started with the caller's two resource flag sets and
// ended when the scope ends, also by an exception. In debug mode its start and end are counted as
// a pair, after each call, so the exit checks report a run never ended.
#pragma once

#include <cstdint>

namespace velta {

class ResourceRun {
public:
    ResourceRun(uint32_t* first, uint32_t* second);
    ~ResourceRun();
    ResourceRun(const ResourceRun&) = delete;
    ResourceRun& operator=(const ResourceRun&) = delete;
};

}  // namespace velta
