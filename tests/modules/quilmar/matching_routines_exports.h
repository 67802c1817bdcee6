// The analytic-card matching and the level actualisation in TestQuilmarRoutines.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_matching {

// MatchTemplatesToAnlCards with the all flag.
VELTA_PROCEDURE(TestQuilmarRoutines, f_MatchCards_, int32_t(uint8_t all));
// MatchPlanSumsToAnalytics with the all flag.
VELTA_PROCEDURE(TestQuilmarRoutines, f_MatchPlans_, int32_t(uint8_t all));
// ActualiseLevel on level 0 of a window over two levels: level 0 the groups 1 and 2 (under 1) with the
// element 3 under 2, level 1 the group 40 with the element 50. The window holds 700 in its plan column
// under the path whose first chain is (3, 2) and 5 under the full path; the answer is the full path's
// plan afterwards, the count of undo entries into `undo`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ActualiseLevel_, int64_t(int32_t* undo));

}  // namespace velta::decl::test_quilmar_matching

namespace velta::decl::test_quilmar_checker {

// A postings checker: Run(1) before Init when asked, Init with the posting, the journal restriction
// (5501) with the filter as it starts, Run(1) after Init when asked, then Check(`check`).
struct CheckerRequest {
    uint8_t runFirst;
    uint8_t runAfter;
    int32_t debitAccount;
    int32_t creditAccount;
    int64_t debitItem;
    int64_t creditItem;
    uint16_t date;
    int64_t amount;
    int32_t check;
};
struct CheckerView {
    int32_t runAnswer;  // -1 when not run
    int32_t runAfterAnswer;
    int32_t listed;
    int32_t budgets[4];    // Bdj_Rcd of the rows in the data set's order
    int64_t sums[6];       // the first row's plan, fact and deviation of the debit side, then the credit side
    char captions[6][64];  // the captions of those six fields
    int32_t exceeded;      // Check's answer
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_PostingsChecker_, int32_t(const CheckerRequest* request, CheckerView* out));
// The statement names of three checkers: the second made while the first lives, the third after the
// first is gone; "first second third".
VELTA_PROCEDURE(TestQuilmarRoutines, f_CheckerStatements_, int32_t(char* out, int32_t size));

}  // namespace velta::decl::test_quilmar_checker

namespace velta::decl::test_quilmar_receivers {

// The receiver-order dialog over "Фонд" (51), "КЕКВ" (29) and "Счет" (7) at levels 0 to 2, its map
// holding 9 -> (9, 0 "before"), run by RunAnlStr2Edit in the mode; the answer is the end code, the map
// afterwards "old>new:kind:name" joined by "," into `out`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReceiverOrder_,
                int32_t(int32_t mode, uint8_t readOnly, char* out, int32_t size));

}  // namespace velta::decl::test_quilmar_receivers
