// The payments of the obligation in the record buffer, listed in grid 0x9000002 of the obligation
// form: those linked to it alone and those whose payment group it belongs to, their total and the
// obligation's closed state that follows the list.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::brasko {

constexpr uint32_t kBankGrid = 0x9000002;

// Runs the list's statement for the obligation and binds the grid to its rows.
void PrepareBnkDocList();
// Refills the list for the obligation now in the record buffer and recomputes sRub_DcSm0.
void RefreshBnkDocList();
// 1 when the list has a current row.
bool HasCurrentPayment();
// Positions the list on the payment; false when it is not listed.
bool FindListedPayment(int32_t payment);
// sRub_DcSm0: the total of the listed payments.
int64_t ListedPaymentsTotal();
// RubFin_Stt := 1 with a listed payment, else 0, written under the obligation's lock; unchanged
// when the lock fails. Answers 1.
int SyncRfoClosedState();
// Closes the list's statement: the module unloads.
void CloseBnkDocList();

// sRub_JrnNm: the name of the journal the journal dialog shows.
MeroFD* JournalNameField();

// The page's working fields for the module's dictionary.
std::vector<MeroFD*> BankPageFields();

void f_SetBnkDocLst_();

}  // namespace velta::brasko
