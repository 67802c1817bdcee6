// The links of payment documents to obligations: the payment groups (RfoGrp) and the payment's own
// KEKV and card breakdowns kept in step with them. Operations that take the pair as arguments keep
// the caller's values of the fields they bind. Operations that write answer false when their
// statement failed (the query reported it), so that a caller running several in one transaction
// can roll it back.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

// The link kinds of a payment (BnkDoc_DocLnk2): none, paying one obligation, a group member.
constexpr int16_t kNoLink = 0;
constexpr int16_t kSingleLink = 311;
constexpr int16_t kGroupLink = 525;

// 1 when the payment has a group row; leaves RfoGrp_BnkRcd = payment.
uint8_t IsBnkInGrp(int32_t payment);
// 1 when the payment has group rows that DelRfoGrp(payment, obligation) would keep.
uint8_t IsBnkInOtherGrp(int32_t payment, int32_t obligation);
// 1 when the payment's BnkDocR row exists: its link columns are then in BnkDoc_DocLnk2 and
// BnkDoc_RcdLnk2; leaves BnkDoc_Rcd = payment.
uint8_t ReadBnkDocLnks(int32_t payment);
bool SetBnkDocLnks(int32_t payment, int32_t linked, int16_t kind);
// Deletes the document's FDocSPay rows of the kind: all of them with article 0, else the article's.
// Leaves FDocSPay_CdDoc and FDocSPay_Rcd set.
bool DeleteFDocSPay(int16_t kind, int32_t document, int32_t article);
// The number of the payment's kind-1 card rows; leaves FinAnl_DocRcd = payment.
int32_t CountBnkDocAnl(int32_t payment);
// Deletes the pair's group rows; with obligation 0 the payment's, with payment 0 the obligation's,
// with both 0 none.
bool DelRfoGrp(int32_t payment, int32_t obligation);
// Adds (sign 0) or takes away (any other sign) the pair's group shares on the payment's kind-1
// breakdown rows of the same article (UpdBnkDocSPay) or card (UpdBnkDocAnl).
bool UpdBnkDocSPay(int32_t payment, int32_t obligation, uint8_t sign);
bool UpdBnkDocAnl(int32_t payment, int32_t obligation, uint8_t sign);
// Gives the payment a kind-1 KEKV row for each of the obligation's articles it carries in no kind:
// the line's unpaid rest; with an amount field (named pSm) the amount where the rest is larger or
// nothing is paid yet. A row of nothing is not written.
bool InsBnkDocSPay(int32_t payment, int32_t obligation, MeroFD* amount = nullptr);
// Gives the payment a kind-1 card row for each of the obligation's cards it lacks: the card's unpaid
// rest, at most the amount field (named pSm) when one is passed; an overpaid card gets none.
bool InsBnkDocAnl(int32_t payment, int32_t obligation, MeroFD* amount = nullptr);
// Group rows of the pair, one per KEKV line (InsRfoGrpSPay) or card (InsRfoGrpAnl) of the
// obligation: its unpaid rest; with an amount field (named pSm), in line order from what the amount
// leaves after the payment's other group rows of the kind, each at most its rest.
bool InsRfoGrpSPay(int32_t payment, int32_t obligation, MeroFD* amount = nullptr);
bool InsRfoGrpAnl(int32_t payment, int32_t obligation, MeroFD* amount = nullptr);
// Group rows of the pair copied from the payment's kind-1 KEKV or card rows.
bool CopyBnkDocSPayToGrp(int32_t payment, int32_t obligation);
bool CopyBnkDocAnlToGrp(int32_t payment, int32_t obligation);
// 1 when linking the payment BnkDoc_Rcd to the obligation RubFin_Rcd would overdraw one of its
// KEKV lines, counting the obligation's group rows, or the payment carries an article it lacks.
uint8_t CheckSumAfterConnect();

// The exported procedures.
uint8_t f_IsBnkInGrp_(int32_t payment);
// Editing a group's payment needs no preparation here: it changes nothing.
void f_UpdateRfoGrpEdit_(int32_t payment, int32_t obligation, int32_t phase);
// Links a payment created elsewhere to the obligation: its group rows and its card rows, all of
// them or, when a statement fails, none.
void f_CreateRubFinLnk_(int32_t payment, int32_t obligation);

}  // namespace velta::brasko
