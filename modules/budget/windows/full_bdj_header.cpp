// The full-budget window's header fields, from the header cache or, for a new budget, the journal.
#include "full_bdj.h"

namespace velta::budget {

namespace {

constexpr int kHeaderEvent = 316;

}  // namespace

void CFullBdj::ReadHeader() {
    const bool saved = header_.HasBudget();
    mainPeriodType_ = header_.LoadPeriodTypes();
    headerFields_.Fill(header_, journal_, respCentre_);
    if (saved) {
        template_ = header_.GetTmpl();
        SetPeriodByDate(header_.GetDatStart());
        startDate_ = header_.GetDatStart();
    } else {
        SetPeriodByDate(periodEnd_.GetDateNum());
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
