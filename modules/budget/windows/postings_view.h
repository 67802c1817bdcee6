// The postings view of a budget cell (form "FIN\wBdjCPrwView"): the postings of a fact cell that the
// full-budget window collected, each shown as often as the cell holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "field_holders.h"
#include "velta/abi/forms.h"
#include "velta/query.h"

namespace velta::budget {

// The bookmarks of a cell's postings, each as often as the cell holds the posting.
using PostingBookmarks = std::multiset<int32_t>;

class CSelvanCPrwView final : public MeroBFrame {
public:
    static constexpr char kForm[] = "FIN\\wBdjCPrwView";
    static constexpr int32_t kCurrencyChars = 3;
    static constexpr int32_t kAnalyticsChars = 255;
    static constexpr int kFill = 8894;
    static constexpr int kOpenPostings = 1917;

    // `postings` is the caller's, which it keeps while the view runs.
    CSelvanCPrwView(int32_t budget, const PostingBookmarks* postings);
    ~CSelvanCPrwView();
    CSelvanCPrwView(const CSelvanCPrwView&) = delete;
    CSelvanCPrwView& operator=(const CSelvanCPrwView&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    LocFDStr& CurrencyCode() { return currencyCode_; }  // "SVl_Cd"
    rt::TSimpleQuery& Statement() { return statement_; }
    const PostingBookmarks* Postings() const { return postings_; }
    int32_t Budget() const { return budget_; }
    // The shown rows' data set "sBdjPrw"; null until the view was filled.
    TableDescr* Shown() const { return shown_; }

    // The shown sum's decimals: 2 while the view is filled, 6 otherwise.
    int32_t SumDecimals();
    // The analytic texts of the shown row's debit and credit side.
    std::string DebitAnalytics() const { return debitAnalytics_.ValueStr(); }
    std::string CreditAnalytics() const { return creditAnalytics_.ValueStr(); }

private:
    void Fill();
    bool ReadRows(const std::string& list);
    void DropShown();
    void ShowAnalytics();
    void OpenPostings(int how);

    LocFDStr currencyCode_;
    rt::TSimpleQuery statement_;
    const PostingBookmarks* postings_;
    int32_t budget_;
    LocFDLong budgetParameter_{"Bdj_Rcd"};
    // The statement's columns in its order; SVl_Cd is the member above.
    std::vector<std::unique_ptr<FieldHolder>> owned_;
    std::vector<FieldHolder*> columns_;
    FieldHolder* debitAccount_ = nullptr;
    FieldHolder* creditAccount_ = nullptr;
    FieldHolder* debitCard_ = nullptr;
    FieldHolder* creditCard_ = nullptr;
    FieldHolder* document_ = nullptr;
    FieldHolder* sum_ = nullptr;
    FieldHolder* sumInCurrency_ = nullptr;
    LocFDStr debitAnalytics_{"tmJod_AnlDt", kAnalyticsChars};
    LocFDStr creditAnalytics_{"tmJod_AnlKt", kAnalyticsChars};
    // The work base's fields, which it reads while it lives.
    rt::FdList shownFields_;
    TableDescr* shown_ = nullptr;
};

// The bookmark lists of the statements that read the postings: each bookmark once, in ascending order,
// joined by ","; one list on server type 1, at most 999 bookmarks a list on type 2, whose server refuses
// longer lists. None for no postings.
std::vector<std::string> PostingBookmarkLists(const PostingBookmarks& postings, uint32_t serverType);

}  // namespace velta::budget
