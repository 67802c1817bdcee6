// The postings view of a budget cell (form "FIN\wBdjCPrwView"): the postings of a fact cell that the
// full-budget window collected, shown for its budget. Its handler comes with the window's commands.
#pragma once

#include <cstdint>

#include "field_holders.h"
#include "velta/abi/forms.h"
#include "velta/query.h"

namespace velta::budget {

class CSelvanCPrwView final : public MeroBFrame {
public:
    static constexpr char kForm[] = "FIN\\wBdjCPrwView";
    static constexpr int32_t kCurrencyChars = 3;

    // `postings` is the caller's set of the cell's postings, which it keeps while the view runs.
    CSelvanCPrwView(int32_t budget, const void* postings);

    LocFDStr& CurrencyCode() { return currencyCode_; }  // "SVl_Cd"
    rt::TSimpleQuery& Statement() { return statement_; }
    const void* Postings() const { return postings_; }
    int32_t Budget() const { return budget_; }

private:
    LocFDStr currencyCode_;
    rt::TSimpleQuery statement_;
    const void* postings_;
    int32_t budget_;
};

}  // namespace velta::budget
