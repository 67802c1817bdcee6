/*
 * Runs the budget matching, level actualisation, postings checker and receiver-order dialog from
 * plain arguments and flattens what they leave behind into numbers and text. Each routine builds
 * the objects it needs on the spot, drives them in a fixed order and copies the outcome into the
 * caller's buffers before those objects die. The return value is a bare 1, a sum or a dialog's end
 * code, so the details have to be read from the out parameters.
 */
#include "matching_routines.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "budget_window_stub.h"
#include "card_matching.h"
#include "level_actualise.h"
#include "level_builder.h"
#include "postings_checker.h"
#include "receiver_order.h"
#include "tree_keys.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::test_quilmar {

namespace bdj = velta::budget;

// The 1 says no more than that the matching came back; what it changed has to be looked up in the
// data.
int32_t MatchCards(uint8_t all) {
    bdj::MatchTemplatesToAnlCards(all);
    return 1;
}

int32_t MatchPlans(uint8_t all) {
    bdj::MatchPlanSumsToAnalytics(all);
    return 1;
}

int64_t ActualiseFirstLevel(int32_t* undo) {
    bdj::FT::CFullTree tree;
    bdj::LevelRecords first;
    bdj::AddLevelRowToTree({2, 1, 0, 0, "g1", ""}, first);
    bdj::AddLevelRowToTree({2, 2, 1, 0, "g2", ""}, first);
    bdj::AddLevelRowToTree({1, 3, 2, 1, "3", ""}, first);
    bdj::LevelRecords second;
    bdj::AddLevelRowToTree({2, 40, 0, 0, "g40", ""}, second);
    bdj::AddLevelRowToTree({1, 50, 40, 2, "50", ""}, second);
    // Both levels must be in the tree before the root is opened. On a failure the answer is -1 and
    // `undo` is left unwritten.
    if (!tree.AddLevel(bdj::BuildLevel(first, false)) || !tree.AddLevel(bdj::BuildLevel(second, false))) return -1;
    tree.OpenRoot();
    const bdj::TFullBdjRec& element = tree.Level(0).begin()->second;
    const bdj::TFullBdjRec& leaf = tree.Level(1).begin()->second;
    const uint32_t fullKey = bdj::AncestryKey(bdj::AncestryKey(0, element.ancestry), leaf.ancestry);
    // Differs from the full key in the first chain alone, which is given by hand as (3, 2) instead
    // of being taken from the tree.
    const uint32_t shortKey = bdj::AncestryKey(bdj::AncestryKey(0, {3, 2}), leaf.ancestry);
    bdj::WindowStub window;
    // The two amounts differ so that the answer tells what happened: 5 means the full path was
    // left as it was, 700 that it was replaced, 705 that both were added.
    window.data.AddSum(window.plan, shortKey, 700, bdj::kCellSet);
    window.data.AddSum(window.plan, fullKey, 5, bdj::kCellSet);
    bdj::ActualiseLevel(0, window, tree);
    *undo = static_cast<int32_t>(window.stack.UndoSide().size());
    return window.data.GetSum1(window.plan, fullKey);
}

int32_t PostingsChecker(const decl::test_quilmar_checker::CheckerRequest* request,
                        decl::test_quilmar_checker::CheckerView* out) {
    bdj::CBdjPrwChecker checker;
    // Run is tried here on a checker that has not had Init yet; -1 stands for not asked.
    out->runAnswer = request->runFirst != 0 ? checker.Run(1) : -1;
    checker.Init(request->debitAccount, request->creditAccount, request->debitItem, request->creditItem, request->date,
                 request->amount);
    checker.OnEvent(bdj::CBdjPrwChecker::kRestrictToJournal, 0);
    TableDescr* rows = checker.Budgets();
    out->listed = 0;
    rt::XTop(rows);
    while (rows != nullptr && rt::XNext(rows) != 0) {
        MeroFD* field = nullptr;
        // Four budgets fit, but the count goes on, so `listed` may exceed 4 and a reader must cap
        // its index.
        if (out->listed < 4 && rt::DsrxRowGetField(rows, "Bdj_Rcd", &field) != 0)
            std::memcpy(&out->budgets[out->listed], field->storage, sizeof(int32_t));
        // `listed` is raised at the end of the loop, so it is still 0 on the first row. A field
        // the row lacks leaves its sum and caption as the caller passed them.
        if (out->listed == 0) {
            const char* names[] = {"BdjPrw_PlDt", "BdjPrw_FcDt", "BdjPrw_DlDt",
                                   "BdjPrw_PlKt", "BdjPrw_FcKt", "BdjPrw_DlKt"};
            for (size_t i = 0; i < std::size(names); ++i)
                if (rt::DsrxRowGetField(rows, names[i], &field) != 0) {
                    std::memcpy(&out->sums[i], field->storage, sizeof(int64_t));
                    rt::XStrCopy(out->captions[i], field->caption != nullptr ? field->caption : "",
                                 sizeof out->captions[i] - 1);
                }
        }
        ++out->listed;
    }
    out->runAfterAnswer = request->runAfter != 0 ? checker.Run(1) : -1;
    out->exceeded = checker.Check(request->check) ? 1 : 0;
    return 1;
}

int32_t CheckerStatements(char* out, int32_t size) {
    // Held by pointer so that it can be destroyed between the making of the second and the third
    // checker; its name is copied out before that.
    auto first = std::make_unique<bdj::CBdjPrwChecker>();
    const bdj::CBdjPrwChecker second;
    const std::string firstName = first->StatementName();
    first.reset();
    const bdj::CBdjPrwChecker third;
    const std::string names = firstName + " " + second.StatementName() + " " + third.StatementName();
    rt::XStrCopy(out, names.c_str(), static_cast<size_t>(size));
    return 1;
}

int32_t ReceiverOrder(int32_t mode, uint8_t readOnly, char* out, int32_t size) {
    bdj::RcvOrderMap result{{9, {9, {0, "before"}}}};
    bdj::CSelvanCRcv dialog({{0, {51, "Фонд"}}, {1, {29, "КЕКВ"}}, {2, {7, "Счет"}}}, &result, readOnly,
                            bdj::kReceiverOrderForm);
    const int code = bdj::RunAnlStr2Edit(dialog, mode);
    std::string text;
    // An untouched map gives "9>9:0:before": the key, the new number, the kind and the name.
    for (const auto& [level, entry] : result)
        text += (text.empty() ? "" : ",") + std::to_string(level) + ">" + std::to_string(entry.first) + ":" +
                std::to_string(entry.second.number) + ":" + entry.second.name;
    rt::XStrCopy(out, text.c_str(), static_cast<size_t>(size));
    return code;
}

}  // namespace velta::test_quilmar
