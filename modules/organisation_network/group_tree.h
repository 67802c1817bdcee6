// The group tree of the main window: an outline over the groups the user may see, under one root
// row in the work base A_OrgGrp, which shares the groups' record buffer.
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::network {

// Creates A_OrgGrp with its root row ("Все"/"Учреждения" in language 1, else "Всі"/"Установи")
// and the outline in the frame; false when the work base cannot be made.
bool OpenGroupTree(MeroBFrame* frame);
// Builds the tree anew after its groups changed.
void ShowGroupTree();
// Destroys the outline and closes the work base.
void CloseGroupTree();

// The outline protocol over the groups (also the group choice form's).
int KshGrpTreeProc(int code, decl::kavune::OutlineNode* node);

// Whether the group (0 the root) has a sub-group the user may see.
bool HasVisibleSubGroup(int32_t group);

// The group the tree stands on (0 the root).
int32_t CurrentGroup();

}  // namespace velta::network
