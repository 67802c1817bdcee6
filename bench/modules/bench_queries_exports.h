// The procedures of the benchmark module BenchQueries: one TSimpleQuery of the module over the
// result fields Item_Id and Item_Name and the parameter :Item_Min.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::bench_queries {

// The storage of :Item_Min.
VELTA_PROCEDURE(BenchQueries, q_Min_, int32_t*());
// Puts the module's fields and parameter into the query's lists.
VELTA_PROCEDURE(BenchQueries, q_Fill_, void());
VELTA_PROCEDURE(BenchQueries, q_Prepare_, int(const char* name, const char* text));
// Executes and reads every row of the result into the module's fields, as a module would; answers
// the rows read, or -1 when the execution failed.
VELTA_PROCEDURE(BenchQueries, q_Execute_, int());
VELTA_PROCEDURE(BenchQueries, q_Close_, int());

}  // namespace velta::decl::bench_queries
