/*
 * Shows the postings behind a budget cell, one grid row for each time the cell holds a posting.
 * Fill cuts the distinct bookmarks into lists, and ReadRows runs one select per list and inserts
 * its rows into a temporary table. The same field holders are bound to the statement and to that
 * table, so a fetched row is already the record to insert. Once filled, the analytic texts and the
 * opening of a posting's document work from the table's current record.
 */
#include "postings_view.h"

#include <cstring>
#include "form_runs.h"

#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/utf8.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr size_t kOracleListLimit = 999;
constexpr uint32_t kOracle = 2;
constexpr uint32_t kCreateMode = 2;
constexpr int kShownDecimals = 2;
constexpr int kStoredDecimals = 6;
constexpr int32_t kNoteChars = 255;
constexpr int32_t kNumberChars = 50;
constexpr char kStatement[] = "tBdjPrw";
constexpr char kShownBase[] = "sBdjPrw";

// How the posting transaction is opened: Enter on the grid, or the menu command.
constexpr int kFromKeyboard = 10;
constexpr int kFromMenu = 13;
constexpr uint32_t kAnalyticControls[] = {0x6000014, 0x6000015, 0x6000016};

rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
rt::Proxy<decl::hadrel::f_GetXAnlString_> f_GetXAnlString_;
rt::Proxy<decl::jorval::f_OpenCrdBsTrn_> f_OpenCrdBsTrn_;

// The card columns are held in sum fields, but their eight bytes are taken here as a plain 64-bit
// item number, without any decimal scaling.
int64_t CardOf(FieldHolder* card) {
    int64_t value = 0;
    std::memcpy(&value, card->Storage(), sizeof value);
    return value;
}

// The item's text of a posting side; empty for a side without an item.
void SideText(LocFDStr& text, FieldHolder* account, FieldHolder* card) {
    const auto item = static_cast<uint64_t>(CardOf(card));
    if (item == 0) {
        text.SetStr("");
        return;
    }
    // Zeroed, so the text is empty if the call writes nothing.
    char place[TextBytes(CSelvanCPrwView::kAnalyticsChars)] = {};
    // The item number travels as its low and high 32 bits: 0x100000002 goes as 2 and 1. It was
    // made unsigned before the shift, so no sign bits enter the high half.
    f_GetXAnlString_(FldRef_GetLong(FldRef{account}), static_cast<uint32_t>(item), static_cast<uint32_t>(item >> 32),
                     place, static_cast<int>(sizeof place));
    text.SetStr(place);
}

// The selected columns must keep the order in which the constructor fills columns_. The list must
// not be empty, as "in ( )" is not valid SQL; PostingBookmarkLists gives no list at all rather
// than an empty one. The accounts and the currency are joined from the left, so a posting without
// them still appears.
std::string StatementText(const std::string& list) {
    return "select sp.bookmark as sBdjPrwBM, sp.Prw_Dt, sp.Prw_Kt, sp.Prw_RcdCrdDt, sp.Prw_RcdCrdKt, sp.Prw_Val, "
           "sp.Prw_ValCur, Round(sp.Prw_Sm,2) Prw_Sm, sp.Prw_Note, sp.Srd_Dat, s.Srd_OprNm, s.Srd_DocNmr, "
           "s.Srd_Rcd, Svl_Cd, SDoc_NmShort, sp1.SprPls_Sch as sSprPls_Sch1, sp2.SprPls_Sch as sSprPls_Sch2, "
           "ROUND(sp.Prw_Sm * sp.Prw_ValCur, 2) as sPrw_SmV from SrdPrw sp inner join Srd s on s.Srd_Rcd = "
           "sp.Srd_Rcd inner join /*SYS_SCHEMA*/SDoc on SDoc_Rcd = sp.Srd_CdDoc left join SprPls sp1 on "
           "sp1.SprPls_Rcd = sp.Prw_Dt left join SprPls sp2 on sp2.SprPls_Rcd = sp.Prw_Kt left join Svl on "
           "Svl_Rcd = sp.Prw_Val where sp.bookmark in ( " +
           list + " )";
}

}  // namespace

std::vector<std::string> PostingBookmarkLists(const PostingBookmarks& postings, uint32_t serverType) {
    std::vector<std::string> lists;
    size_t inList = 0;
    // upper_bound steps over the repeats of a bookmark, so 5, 5, 7 gives "5,7". The repeats come
    // back in ReadRows, which counts them.
    for (auto it = postings.begin(); it != postings.end(); it = postings.upper_bound(*it)) {
        // The first list is opened only once there is a bookmark to put in it. On type 2 a
        // thousand distinct bookmarks make two lists, of 999 and 1.
        if (lists.empty() || (serverType == kOracle && inList == kOracleListLimit)) {
            lists.emplace_back();
            inList = 0;
        }
        // The counter is 0 only for a list's first bookmark, which therefore gets no comma.
        lists.back() += (inList++ == 0 ? "" : ",") + std::to_string(*it);
    }
    return lists;
}

CSelvanCPrwView::CSelvanCPrwView(int32_t budget, const PostingBookmarks* postings)
    : MeroBFrame(kForm, &rt::g_meroModule),
      currencyCode_("SVl_Cd", kCurrencyChars),
      postings_(postings),
      budget_(budget) {
    // owned_ keeps the holders alive, and columns_ keeps their order. The holders live on the
    // heap, so the returned pointers stay good while both vectors grow.
    const auto add = [this](std::unique_ptr<FieldHolder> holder) {
        columns_.push_back(holder.get());
        owned_.push_back(std::move(holder));
        return columns_.back();
    };
    // Must stay first: ReadRows takes the bookmark from the front of columns_.
    add(std::make_unique<LocFDLong>("sBdjPrwBM"));
    debitAccount_ = add(std::make_unique<LocFDLong>("Prw_Dt"));
    creditAccount_ = add(std::make_unique<LocFDLong>("Prw_Kt"));
    debitCard_ = add(std::make_unique<LocFDSum>("Prw_RcdCrdDt"));
    creditCard_ = add(std::make_unique<LocFDSum>("Prw_RcdCrdKt"));
    add(std::make_unique<LocFDLong>("Prw_Val"));
    add(std::make_unique<LocFDSum>("Prw_ValCur", kStoredDecimals));
    sum_ = add(std::make_unique<LocFDSum>("Prw_Sm", kStoredDecimals));
    add(std::make_unique<LocFDStr>("Prw_Note", kNoteChars));
    add(std::make_unique<LocFDDate>("Srd_Dat"));
    add(std::make_unique<LocFDStr>("Srd_OprNm", kNoteChars));
    add(std::make_unique<LocFDStr>("Srd_DocNmr", kNumberChars));
    document_ = add(std::make_unique<LocFDLong>("Srd_Rcd"));
    // A member, not an owned holder, so it enters columns_ alone. Its place between Srd_Rcd and
    // SDoc_NmShort is that of Svl_Cd in the select.
    columns_.push_back(&currencyCode_);
    add(std::make_unique<LocFDStr>("SDoc_NmShort", kNumberChars));
    add(std::make_unique<LocFDStr>("sSprPls_Sch1", kNumberChars));
    add(std::make_unique<LocFDStr>("sSprPls_Sch2", kNumberChars));
    sumInCurrency_ = add(std::make_unique<LocFDSum>("sPrw_SmV", kStoredDecimals));
}

// The table is freed in the body, before the members go, because it still reads the field list and
// the holders.
CSelvanCPrwView::~CSelvanCPrwView() { DropShown(); }

// Closes before freeing, and clears the pointer so that a later Fill or the destructor does not
// free the table again.
void CSelvanCPrwView::DropShown() {
    if (shown_ == nullptr) return;
    rt::XClose(shown_);
    rt::DmFreeBase(shown_);
    shown_ = nullptr;
}

// Answers -1 when the sum has no field descriptor.
int32_t CSelvanCPrwView::SumDecimals() { return sum_->GetFD() != nullptr ? sum_->GetFD()->decimals : -1; }

// Reads the postings of the list and copies each row into the shown rows once for every time the cell
// holds it; false when the statement cannot run.
bool CSelvanCPrwView::ReadRows(const std::string& list) {
    // Runs once per list, so the previous list's statement is closed before its parameters and
    // columns are bound again.
    statement_.Close();
    FldRef_SetLong(FldRef{&budgetParameter_}, budget_);
    statement_.Params().Add(budgetParameter_.GetFD());
    for (FieldHolder* column : columns_) statement_.Fields().Add(column->GetFD());
    if (statement_.Prepare(kStatement, StatementText(list).c_str(), 1) == 0 || statement_.Execute() == 0) return false;
    const FldRef bookmark{columns_.front()};
    rt::XTop(statement_.DataSet());
    while (rt::XNext(statement_.DataSet()) != 0) {
        // The select returns a posting once, however often the cell holds it. A bookmark held
        // twice has a count of 2, and the same record is inserted two times.
        const size_t copies = postings_->count(FldRef_GetLong(bookmark));
        for (size_t copy = 0; copy < copies; ++copy) rt::XInsert(shown_);
    }
    return true;
}

void CSelvanCPrwView::Fill() {
    const std::vector<std::string> lists = PostingBookmarkLists(*postings_, rt::XSystemInfo().serverType);
    // Without postings nothing is built, and a table from an earlier fill stays as it is.
    if (lists.empty()) return;
    // The old table goes before its field list is cleared, since it reads that list while it
    // lives.
    DropShown();
    shownFields_.Clear();
    for (FieldHolder* column : columns_) shownFields_.Add(column->GetFD());
    shown_ = rt::DmCreateTable(kTableTemporary, kShownBase, shownFields_.Items(), nullptr);
    if (shown_ == nullptr || rt::XCreate(shown_, kCreateMode) == 0) return;
    // Every list goes into the one set of shown rows; a list that cannot be read adds nothing.
    for (const std::string& list : lists) ReadRows(list);
    // Set only after the lists are read, so the rows are fetched and inserted at the stored 6
    // decimals. The closing event puts the 6 back.
    rt::SetFieldScale(sum_->GetFD(), kShownDecimals);
    // Without a main window the rows are still read, only no grid is bound.
    if (rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->BindGrid(this, kFirstGridControl, shown_);
        rt::g_meroWindow->RefreshControl(this, kFirstGridControl);
    }
}

void CSelvanCPrwView::ShowAnalytics() {
    // Loading the current row fills the account and card holders that SideText reads. If there is
    // none, the texts stay as they were.
    if (shown_ == nullptr || rt::XLoadCurrent(shown_) == 0) return;
    SideText(debitAnalytics_, debitAccount_, debitCard_);
    SideText(creditAnalytics_, creditAccount_, creditCard_);
    for (const uint32_t control : kAnalyticControls) RedrawCtl(this, control);
}

void CSelvanCPrwView::OpenPostings(int how) {
    // The document number comes from the holder, which has the shown rows' current record; with no
    // rows there is nothing to open.
    if (shown_ != nullptr && rt::XHasRecord(shown_) != 0) f_OpenCrdBsTrn_(FldRef_GetLong(FldRef{document_}), how);
}

int CSelvanCPrwView::OnEvent(int event, intptr_t argument) {
    switch (event) {
        case kEventBind:
            debitAnalytics_.SetStr("");
            creditAnalytics_.SetStr("");
            return 0;
        case kEventRowStyle:
            ShowAnalytics();
            return 0;
        case kEventEnterAlt:
            if (argument == kFirstGridControl) OpenPostings(kFromKeyboard);
            return 0;
        case kOpenPostings:
            OpenPostings(kFromMenu);
            return 0;
        case kEventOpened:
            // The national currency's decimals for the sum in currency.
            f_GetValSm_(nullptr, sumInCurrency_->GetFD(), nullptr);
            return 0;
        case kFill:
            Fill();
            return 0;
        case kEventClosing:
            // The grid lets go of the table here, as the destructor frees it later.
            if (shown_ != nullptr && rt::g_meroWindow != nullptr)
                rt::g_meroWindow->BindGrid(this, kFirstGridControl, nullptr);
            rt::SetFieldScale(sum_->GetFD(), kStoredDecimals);
            return 0;
        case kEventEsc:
        case kEventOk:
            // Esc ends the frame with the cancel code, not with its own.
            IMeroWindow_EndFrame(this, event == kEventOk ? kEventOk : kEventCancel);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::budget
