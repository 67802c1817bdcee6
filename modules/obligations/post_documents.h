// Posting and unposting obligation documents into the ledger-posting module: the marked ones of a
// list, or the current one, in one posting transaction; and the undo record of each document.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/undo.h"
#include "velta/posting.h"

namespace velta::obligations {

// What a posting of marked documents is asked to do; in-memory only, pointers at native width.
struct RfoPostRequest {
    int32_t direction;  // low byte: 1 post, 0 unpost
    int32_t unused;     // callers pass 1
    TableDescr* base;   // the document list
    void* list;         // a list object, or null
    uint32_t markSet;   // the list's record marks
    void* control;      // a control to refresh afterwards, or null
};

// How a list's mark set names its rows: by the list's bookmarks, or by the documents' record numbers
// (a grid that marks by its key field, found again on its index 2).
enum class MarkedBy { kBookmark, kRecord };

// A kind of document the list shows: how its record is found from a list record, and where its
// record number, its document code and the list's posted mark are.
struct PostedKind {
    int16_t docCode;
    bool (*find)(TableDescr* base);
    const int32_t* record;
    const int16_t* recordDocCode;
    const char* markField;
    const char* keyField;  // the list's field of the record number
};

// The marked documents of the list, or its current one, in one posting transaction; a document
// already in the state asked for is left alone.
void PostMarkedDocuments(const RfoPostRequest& request, const PostedKind& kind, MarkedBy marks = MarkedBy::kBookmark);
// Financial obligations.
void PostRfoDocuments(RfoPostRequest request);
// Legal commitments: posts (1) or unposts (0) the base's current commitment and the marked ones,
// keeping RubRec's state, then makes the base's current record current again and has the window
// refresh (351).
void ChangeRubRecState(uint8_t post, int32_t unused, TableDescr* base, uint32_t markSet,
                       MarkedBy marks = MarkedBy::kBookmark);

// Commits the posting transaction, asking "Повторить попытку?" after each failed commit; any
// answer but yes rolls it back and answers false.
bool CommitWithRetry(CEntTrans& transaction);

// Puts back (undo) or reverses (redo) the posted mark of a document's list record.
class CDocMarkUndo : public UNDO::CUndoI {
public:
    // `baseCell` holds the list's base and lives as long as the record.
    CDocMarkUndo(TableDescr** baseCell, int64_t bookmark, uint8_t state, const char* markField)
        : baseCell_(baseCell), bookmark_(bookmark), state_(state), markField_(markField) {}

    const char* Caption() override;
    int Undo() override;
    int Redo() override;

private:
    int SetMark(uint8_t mark);

    TableDescr** baseCell_;
    int64_t bookmark_;
    uint8_t state_;
    const char* markField_;
};

// The posted mark RUBFIN_MB of a financial obligation's list record.
class CRubFinUndo final : public CDocMarkUndo {
public:
    CRubFinUndo(TableDescr** baseCell, int64_t bookmark, uint8_t state)
        : CDocMarkUndo(baseCell, bookmark, state, "RUBFIN_MB") {}
};

// The posted mark RUBREC_MB of a legal commitment's list record.
class CRubRecUndo final : public CDocMarkUndo {
public:
    CRubRecUndo(TableDescr** baseCell, int64_t bookmark, uint8_t state)
        : CDocMarkUndo(baseCell, bookmark, state, "RUBREC_MB") {}
};

}  // namespace velta::obligations
