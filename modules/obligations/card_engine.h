// The card engine of an editor's analytics page: bound to the editor's distribution (TFinAnl) and
// tree (SysVFAnlT) in its form's grid 0x9000003, released again, and the tree's current row shown.
#pragma once

#include <cstdint>

#include "organisation_card_file.h"
#include "velta/abi/fd.h"
#include "velta/forms.h"

namespace velta::obligations {

constexpr uint32_t kCardTreeGrid = 0x9000003;

// The engine takes the card list, the tree and its fields, and builds the tree from TFinAnl.
void BindCardEngine(MeroBFrame* form);
void UnbindCardEngine();
// Unbinds and destroys the engine, when it was created.
void ReleaseCardEngine();

// The tree row's name (its level's name and title), its sum, paid sum and rest into the editor's
// fields for them, and the row's style: plain for a card, a group row for a node.
void ShowCardRow(MeroFD* paid, MeroFD* rest);

// The current level is the last one: the row is a card, not a node above cards.
bool OnCardLevel();

}  // namespace velta::obligations
