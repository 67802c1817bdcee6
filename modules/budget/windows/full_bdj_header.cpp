// The full-budget window's header fields, from the header cache or, for a new budget, the journal.
#include "full_bdj.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/rumbel.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr int kJournalMode = 30;
constexpr int16_t kBudgetDocumentKind = 527;
constexpr int kCentreCodeMode = 1;
constexpr int kHeaderEvent = 316;
constexpr int32_t kLookupCodeSize = 20;
constexpr int32_t kLookupNameSize = 50;

// The lookups' code and name, made once per load of the module.
LocFDStr& LookupCode() {
    static LocFDStr code("pCD", kLookupCodeSize);
    return code;
}
LocFDStr& LookupName() {
    static LocFDStr name("pNM", kLookupNameSize);
    return name;
}

}  // namespace

void CFullBdj::ReadHeader() {
    static rt::Proxy<decl::porvek6::s_JR_ReadD_> s_JR_ReadD_;
    static rt::Proxy<decl::rumbel::f_GetDogOtv_> f_GetDogOtv_;
    const bool saved = header_.HasBudget();
    mainPeriodType_ = header_.LoadPeriodTypes();
    if (saved) {
        number_.SetStr(header_.GetNmr().c_str());
        addition_.SetStr(header_.GetAdd().c_str());
        journalCode_.SetStr(header_.GetJrnCd().c_str());
        journalName_.SetStr(header_.GetJrnNm().c_str());
        template_ = header_.GetTmpl();
    } else {
        LookupCode().SetStr("");
        LookupName().SetStr("");
        s_JR_ReadD_(kJournalMode, kBudgetDocumentKind, journal_, LookupCode().GetFD(), LookupName().GetFD(), 0, 0);
        journalCode_.SetStr(LookupCode().ValueStr().c_str());
        journalName_.SetStr(LookupName().ValueStr().c_str());
        SetPeriodByDate(periodEnd_.GetDateNum());
    }
    int16_t centre = saved ? header_.GetCO() : respCentre_;
    LookupCode().SetStr("");
    LookupName().SetStr("");
    f_GetDogOtv_(&centre, LookupCode().GetFD(), LookupName().GetFD(), kCentreCodeMode);
    centreCode_.SetStr(LookupCode().ValueStr().c_str());
    centreName_.SetStr(LookupName().ValueStr().c_str());
    if (saved) {
        SetPeriodByDate(header_.GetDatStart());
        startDate_ = header_.GetDatStart();
    } else {
        startDate_ = periodStart_.GetDateNum();
    }
    periodGroup_ = PeriodGroupOf(mainPeriodType_);
    data_.SetPeriodSetup(header_.LoadPeriodTypes(), header_.GetPerTypP(), startDate_);
    data_.SetCurrency(header_.GetCurrency());
    structureType_ = header_.GetStrType();
    status_ = header_.GetStat();
}

void CFullBdj::InitHeaderFields() {
    try {
        ReadHeader();
    } catch (...) {  // a header that cannot be read keeps the fields not yet set
        return;
    }
    OnEvent(kHeaderEvent, kHeaderEvent);
}

}  // namespace velta::budget
