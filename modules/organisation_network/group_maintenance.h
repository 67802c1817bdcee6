// The group commands of the organisation page: groups created, edited and deleted with their
// access rows, organisations moved between groups, and KPKV and KDB links added to organisations.
// The group buffer g_orgGrp carries the group being edited.
#pragma once

#include <cstdint>

#include "organisation_maintenance.h"

namespace velta::network {

// Popup menu 65888's items: a top-level group, a sub-group of the current one.
constexpr int kNewTopGroup = 1101;
constexpr int kNewSubGroup = 1102;

// Whether the organisation has the KPKV, accepted or pending.
bool KshKpkLinkExists(int32_t organisation, int32_t kpkv);
// A pending KPKV link (part 2) or a KDB link (part 3) of the organisation under a new record id;
// pending ids are drawn from the accepted links' numbering, whose key they keep on acceptance.
bool PutLink(int8_t part, int32_t organisation, int32_t linked, int8_t operation);

// 60468 on the tree: `canEditGroups` is the page's group-editing right, `menuChoice` the item
// picked from popup menu 65888; then the group form and, on OK, the group with its access row.
// 1 when added.
int NewGroup(bool canEditGroups, int menuChoice, int32_t current, int8_t currentLevel);
// 318 on the tree: the group form over the group (never the root); 1 when written.
int EditGroup(bool canEditGroups, int32_t group);
// 60467 on the tree: a group without visible sub-groups is deleted, its organisations moving to
// group 0 after the user agrees; 1 when deleted.
int DeleteGroup(bool canEditGroups, int32_t group);
// 60468 on the tree with the user's pick from popup menu 65888 (none without the right).
int NewGroupFromMenu(bool canEditGroups, int32_t current, int8_t currentLevel);
// 290: the right to move out of the current row's group, the group choice, then the move.
int MoveOrganisationsCommand(const Organisations& marked, int32_t currentGroup);
// 290 after the group choice: the organisations whose group grants moving go to `target`; the
// others are counted as refused and told once. Answers how many moved.
int MoveOrganisations(const Organisations& marked, int32_t currentGroup, int32_t target);
// 1101 after the link choice: the workstation's chosen KPKV (part 2) and KDB (part 3) links added
// to each organisation that lacks them; the choice is emptied whatever the answer.
int AddLinks(const Organisations& marked, bool anyMarked);

// 1101 and 1102: the link choice in the edit form's link mode, then the links added or replaced.
int AddLinksCommand(const Organisations& marked, bool anyMarked);
int ReplaceLinksCommand(const Organisations& marked, bool anyMarked);
// 1102, before the link choice: lists in the hint window each marked organisation whose estimate
// or change rows use its KPKV or KDB links, and answers the others.
Organisations ListLinkConflicts(const Organisations& marked);
// 1102 after the link choice: the chosen parts' links of each organisation replaced; the choice is
// emptied whatever the answer.
int ReplaceLinks(const Organisations& free, bool anyMarked);

}  // namespace velta::network
