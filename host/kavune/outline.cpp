/*
 * Answers KAVUNE's request to show an outline node from its arguments alone: 1 for a non-null
 * outline with a positive level, else 0.
 */
#include "outline.h"

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

int MakeVisible(const void* outline, int level) { return outline != nullptr && level > 0 ? 1 : 0; }

}  // namespace

void RegisterOutlines(Host& host) {
    host.linker().HostModule("KAVUNE").Add<decl::kavune::s_Otl_MakeVisible_, &MakeVisible>();
}

}  // namespace velta::host
