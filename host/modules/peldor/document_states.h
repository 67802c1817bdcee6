// The posting state of each document, and of each row of a document posted row by row, where the
// modules' statements read it: one row of `Srd` per posted document (state 1 in part, 2 in full),
// written in the posting's transaction and removed by the unposting.
#pragma once

#include <cstdint>
#include <string>

#include "storage/connection.h"

namespace velta::host {

struct PostedDocument {
    uint16_t kind;
    int64_t record;
    int32_t row = 0;
};

// The document as PELDOR's messages name it: "(kind/record)", a row after a colon.
std::string DocumentName(const PostedDocument& document);

// 0 when the document has no posting state.
int ReadDocumentState(storage::Connection& db, const PostedDocument& document);
// State 0 removes the document's row.
void WriteDocumentState(storage::Connection& db, const PostedDocument& document, int state);

}  // namespace velta::host
