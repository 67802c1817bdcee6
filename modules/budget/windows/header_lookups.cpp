/*
 * Has a host procedure fill a shared pair of text holders, then copies the texts into the caller's
 * fields. The holders outlive the call, so both look-ups empty them first; otherwise a procedure
 * that writes nothing would hand back the answer of the look-up before.
 */
#include "header_lookups.h"

#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/rumbel.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr int kJournalMode = 30;
constexpr int16_t kBudgetDocumentKind = 527;
constexpr int kCentreCodeMode = 1;
constexpr int32_t kLookupNameSize = 50;

// The procedures' code, one per width, and name, made once per load of the module.
LocFDStr& LookupCode(LookupCodeWidth width) {
    // A holder's size is fixed when it is made, hence one for 20 characters and one for 50.
    static LocFDStr header("pCD", static_cast<int32_t>(LookupCodeWidth::kHeader));
    static LocFDStr card("pCD", static_cast<int32_t>(LookupCodeWidth::kCard));
    return width == LookupCodeWidth::kCard ? card : header;
}
LocFDStr& LookupName() {
    static LocFDStr name("pNM", kLookupNameSize);
    return name;
}

}  // namespace

void LookupJournal(int16_t journal, FieldHolder& code, FieldHolder& name) {
    static rt::Proxy<decl::porvek6::s_JR_ReadD_> s_JR_ReadD_;
    LocFDStr& read = LookupCode(LookupCodeWidth::kHeader);
    read.SetStr("");
    LookupName().SetStr("");
    s_JR_ReadD_(kJournalMode, kBudgetDocumentKind, journal, read.GetFD(), LookupName().GetFD(), 0, 0);
    code.SetStr(read.ValueStr().c_str());
    name.SetStr(LookupName().ValueStr().c_str());
}

void LookupCentre(int16_t centre, LookupCodeWidth width, FieldHolder& code, FieldHolder& name) {
    static rt::Proxy<decl::rumbel::f_GetDogOtv_> f_GetDogOtv_;
    LocFDStr& read = LookupCode(width);
    read.SetStr("");
    LookupName().SetStr("");
    // The procedure gets the address of this function's own copy, so the caller's centre cannot
    // change.
    f_GetDogOtv_(&centre, read.GetFD(), LookupName().GetFD(), kCentreCodeMode);
    code.SetStr(read.ValueStr().c_str());
    name.SetStr(LookupName().ValueStr().c_str());
}

}  // namespace velta::budget
