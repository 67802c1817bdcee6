// TestQuilmarRoutines' procedures over controlled budgets: the control period, the two plan sums of a
// node and the translation of its key.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_control {

struct ControlRequest {
    int32_t controlling;
    int32_t edited;
    uint16_t receivers[4];  // the edited budget's receivers in level order when it is new; 0 ends
    uint32_t path[4];       // the node: one element id per level; 0 ends
    uint16_t from, to;
    int64_t controllingSum;
    int64_t controlledSum;
    uint16_t periodStart, periodEnd;
    char error[256];  // the text of a refusal
};

// Answers 1 with the sums and the control period, 0 with the refusal's text.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ControlSums_, int32_t(ControlRequest* request));
// The date moved to the end of the period of the code that starts on it.
VELTA_PROCEDURE(TestQuilmarRoutines, f_PeriodEndByCode_, uint16_t(uint16_t date, int32_t code));

}  // namespace velta::decl::test_quilmar_control

namespace velta::test_quilmar {

int32_t ControlSums(decl::test_quilmar_control::ControlRequest* request);
uint16_t PeriodEndOfCode(uint16_t date, int32_t code);

}  // namespace velta::test_quilmar
