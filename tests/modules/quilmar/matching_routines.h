// The export entries of the matching and postings-checker routines, which the test module's list takes in.
#pragma once

#include "matching_routines_exports.h"

namespace velta::test_quilmar {

int32_t MatchCards(uint8_t all);
int32_t MatchPlans(uint8_t all);
int64_t ActualiseFirstLevel(int32_t* undo);
int32_t PostingsChecker(const decl::test_quilmar_checker::CheckerRequest* request,
                        decl::test_quilmar_checker::CheckerView* out);
int32_t CheckerStatements(char* out, int32_t size);
int32_t ReceiverOrder(int32_t mode, uint8_t readOnly, char* out, int32_t size);

}  // namespace velta::test_quilmar
