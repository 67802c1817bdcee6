// The organisation page's maintenance commands over pending rows: an addition, change or closing
// is written to KshOrgEdt first and applied to KshOrg when a user accepts it. The window resolves
// its marked organisations (the current row when none is marked) and hands them over as record
// ids; the pending buffer g_kshOrgEdt carries the organisation being edited.
#pragma once

#include <cstdint>
#include <vector>

namespace velta::network {

using Organisations = std::vector<int32_t>;

// HOLVEN's rights on an organisation group: bit 0 create, bit 1 move, bit 2 delete. Group 0 needs
// none; a group the user cannot see grants nothing.
constexpr uint32_t kRightCreate = 1u << 0;
constexpr uint32_t kRightMove = 1u << 1;
constexpr uint32_t kRightDelete = 1u << 2;
bool GroupGrants(int32_t group, uint32_t right);

// The organisation as the grid shows it into the pending buffer: its pending state when it has
// one, else the accepted row; false when neither exists.
bool LoadShownOrganisation(int32_t organisation);

// 60468 on the grid, before the edit form: refuses without the right to create in the group, else
// prepares the pending buffer of a new organisation of the group and the site.
bool PrepareNewOrganisation(int32_t group);
// 60468 on the grid: the edit form over a new organisation of the group, then its pending
// addition; 1 when written.
int NewOrganisation(int32_t group);
// 318 on the grid: the edit form over the organisation as the grid shows it (never one pending
// deletion), then what the form changed; 1 when written.
int EditOrganisation(int32_t organisation);
// After the edit form's OK: the organisation's pending row takes the buffer with the operation (an
// addition stays an addition unless it is closed); a new pending row when there is none. 1 when
// written.
int WritePendingRow(int8_t operation);
// 318 on the grid after the edit form's OK: changed data goes to the pending row (a change, or an
// addition that stays one); a changed counterparty goes at once to both the accepted and the
// pending row. 1 when all was written.
int StoreEditedOrganisation(bool dataChanged, bool counterpartyChanged);
// 60467 on the grid: the rights of the group, the question and the closing-date form, then a
// pending closing of the organisation of the buffer. 1 when written.
int CloseOrganisation();
// 316: each organisation's pending row applied with its links; answers how many rows were
// applied. `anyMarked` says whether the user marked them (else the list is the current row).
int AcceptChanges(const Organisations& marked, bool anyMarked);
// 1200: the pending rows and pending executor links dropped; pending KPKV links stay.
int CancelChanges(const Organisations& marked, bool anyMarked);
// 982 after its form: the dates (0 keeps one) of each organisation, in its pending row when it
// has one, else in KshOrg directly.
void ChangeDates(const Organisations& marked, uint16_t opening, uint16_t closing);
// 982: the dates form, preset with the first accounting period and the last 31 December, then
// the dates switched on; 1 on OK.
int ChangeDatesCommand(const Organisations& marked);
// 828: removes the marked organisations that no estimate or change row names, with a protocol;
// answers how many were removed.
int RemoveMarked(const Organisations& marked);
// 848: removes the organisations without estimate rows (of the site in multi-site mode).
int RemoveUnused();

}  // namespace velta::network
