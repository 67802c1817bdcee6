// A flow's documents as NORGAI knows them: the base document of its document, the account and card
// of a cash or statement document, the advance report loaded into WrkAvnOpr; and the lines of a
// payment statement.
#pragma once

#include <cstdint>

namespace velta::dobrant {

constexpr int16_t kStatementKind = 211;

struct BaseDocument {
    int16_t kind;
    int32_t record;
    int32_t journal;
};
// The base document of the flow's document (all 0 when NORGAI knows none).
BaseDocument ReadBaseDocument(int32_t document);

struct DocumentAccount {
    int32_t account;
    int64_t card;
    BaseDocument base;
};
DocumentAccount ReadDocumentAccount(int32_t document);

// NORGAI loads the advance report of the flow's document into WrkAvnOpr.
void LoadAdvanceReport(int32_t document);

// The statement's lines selected in FinRTrW for a walk; false, nothing selected, when the
// statement is missing.
bool SelectStatementLines(int32_t statement);
// The statement's line of the employee into FinRTrW's fields; false when there is none.
bool ReadStatementLine(int32_t statement, int32_t employee);

}  // namespace velta::dobrant
