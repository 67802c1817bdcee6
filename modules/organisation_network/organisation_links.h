// The links of the organisation being edited, kept in the workstation's rows of KshTmpS while the
// edit form is open: part 1 executors, 2 programme codes (KPKV), 3 KDB codes. A row's operation is 0
// for a stored link, 1 for one added in the form, 4 for a stored one the user deleted.
#pragma once

#include <cstdint>
#include <vector>

namespace velta::network {

enum LinkKind : int8_t { kExecutorLinks = 1, kProgrammeLinks = 2, kKdbLinks = 3 };

// The workstation's rows dropped.
bool ClearWorkstationLinks();
// The workstation's rows anew from the organisation's stored and pending links.
bool LoadLinks(int32_t organisation);
// Deletes the rows (their KshTmpS_Rcd) of the kind: a programme or KDB code that estimate or change
// rows use with a non-zero sum stays and is named in one message; a stored executor or programme
// link is kept with operation 4, any other row goes. Answers how many rows changed.
int DeleteLinks(int32_t organisation, LinkKind kind, const std::vector<int32_t>& rows);
// Writes back the links of each changed kind: executor and programme links as pending rows (those
// with an operation), KDB links directly. One transaction; true when committed.
bool SaveLinks(int32_t organisation, const bool (&changed)[3]);

}  // namespace velta::network
