// The links of payment documents to obligations: the payment groups (RfoGrp) and the payment's own
// KEKV and card breakdowns kept in step with them. Operations that take the pair as arguments keep
// the caller's values of the fields they bind.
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
// Deletes the pair's group rows; with obligation 0 the payment's, with payment 0 the obligation's,
// with both 0 none.
void DelRfoGrp(int32_t payment, int32_t obligation);
// Adds (sign 0) or takes away (any other sign) the pair's group shares on the payment's kind-1
// breakdown rows of the same article (UpdBnkDocSPay) or card (UpdBnkDocAnl).
void UpdBnkDocSPay(int32_t payment, int32_t obligation, uint8_t sign);
void UpdBnkDocAnl(int32_t payment, int32_t obligation, uint8_t sign);
// Gives the payment a kind-1 card row for each of the obligation's cards it lacks: the card's unpaid
// rest, at most the amount field (named pSm) when one is passed; an overpaid card gets none.
void InsBnkDocAnl(int32_t payment, int32_t obligation, MeroFD* amount = nullptr);
// 1 when linking the payment BnkDoc_Rcd to the obligation RubFin_Rcd would overdraw one of its
// KEKV lines, counting the obligation's group rows, or the payment carries an article it lacks.
uint8_t CheckSumAfterConnect();

// The exported procedures.
uint8_t f_IsBnkInGrp_(int32_t payment);
// Editing a group's payment needs no preparation here: it changes nothing.
void f_UpdateRfoGrpEdit_(int32_t payment, int32_t obligation, int32_t phase);

}  // namespace velta::brasko
