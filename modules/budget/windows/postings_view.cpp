#include "postings_view.h"

#include "velta/module.h"

namespace velta::budget {

CSelvanCPrwView::CSelvanCPrwView(int32_t budget, const void* postings)
    : MeroBFrame(kForm, &rt::g_meroModule),
      currencyCode_("SVl_Cd", kCurrencyChars),
      postings_(postings),
      budget_(budget) {}

}  // namespace velta::budget
