// The full-budget window's header fields, from the header cache or, for a new budget, the journal.
#include "full_bdj.h"
#include "header_lookups.h"

namespace velta::budget {

namespace {

constexpr int kHeaderEvent = 316;

}  // namespace

void CFullBdj::ReadHeader() {
    const bool saved = header_.HasBudget();
    mainPeriodType_ = header_.LoadPeriodTypes();
    if (saved) {
        number_.SetStr(header_.GetNmr().c_str());
        addition_.SetStr(header_.GetAdd().c_str());
        journalCode_.SetStr(header_.GetJrnCd().c_str());
        journalName_.SetStr(header_.GetJrnNm().c_str());
        template_ = header_.GetTmpl();
    } else {
        LookupJournal(journal_, journalCode_, journalName_);
        SetPeriodByDate(periodEnd_.GetDateNum());
    }
    LookupCentre(saved ? header_.GetCO() : respCentre_, centreCode_, centreName_);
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
