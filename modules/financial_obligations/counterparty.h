// The obligation's counterparty as DEZORAV tells it: shown in the header, and kept with the
// obligation as it was when saved.
#pragma once

namespace velta::brasko {

// The counterparty's code, name and identification code into the header; false, leaving them
// as they were, when DEZORAV does not know it.
bool ReadRfoCounterparty();
// RubFin_PtnCd, RubFin_PtnNm, RubFin_PtnEg and RubFin_PtnAcc from the counterparty and its
// account. A counterparty or account DEZORAV no longer knows keeps its texts; none clears them.
void SnapshotRfoCounterparty();
// RubFin_BnkRcd := the bank of the obligation's account, when DEZORAV knows the account.
void ReadRfoAccountBank();

}  // namespace velta::brasko
