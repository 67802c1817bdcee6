// The layout _KSH_IMP as the obligation library defines it for every module that carries it, its
// fields kept in this module's exchange records (network files, distribution files, dictionary
// imports); the fields no record holds keep storage of the layout's.
#pragma once

#include <span>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

std::vector<FdHead*> KshImpEntries();
std::span<MeroFD> KshImpFields();
// A field by its name; null for a name the layout lacks.
MeroFD* KshImpField(const char* name);

}  // namespace velta::network
