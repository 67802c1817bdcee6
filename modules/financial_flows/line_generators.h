// The flows posted line by line, each line with its own template fields and its own generation:
// advance reports (by operation line, the report's cash orders allocated to the lines), flows paid
// by a statement (by statement line) and flows whose base document is a payroll list (by row).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/posting.h"

namespace velta::dobrant {

// Which generator posts a flow line by line; None posts it from its one sum.
enum class FlowGenerator : uint8_t { None, AdvanceReport, StatementLines, PayrollList };

// What the generation of the flow in FinFlow's record buffer keeps for its generators.
struct GenerationState {
    bool generate;  // false: PELDOR's editor calls the generator to regenerate
    int16_t kind;
    int32_t record;
    int16_t baseKind;
    int32_t baseRecord;  // 0: no base document, or its statement is missing
    int32_t journal;
};
extern GenerationState g_generation;

// Each takes the typical operation and answers 1 (the advance report's: advance_report_postings.h).
int GenStatementLinePostings(int32_t operation);
int GenPayrollListPostings(int32_t operation);
// The procedure of the generator; null for None.
PostingGenerator GeneratorProcedure(FlowGenerator generator);

// The steps every generator shares: the operation prepared and, for the editor, the generation
// begun (false when PELDOR refuses the operation: nothing is generated); one line's generation
// of the sum field; the collapse at the end.
bool BeginLineGeneration(int32_t operation, int16_t editorClearKind);
void GenerateLine(int32_t operation, MeroFD* sum);
void EndLineGeneration();

}  // namespace velta::dobrant
