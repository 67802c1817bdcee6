// For the test modules: a list whose one record carries a document's posted mark, and an undo
// record of the obligation library run on it.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/tables.h"

namespace velta::test {

struct PostedMarkRow {
    int32_t rcd;
    uint8_t posted;
};

// An undo record (of `state`) for the list's record whose mark is 9, the record deleted first when
// gone; undo (redo 0) or redo. The record's mark lands in mark (0xFF when gone); the undo's answer,
// -1 when the list does not open.
template <class Undo>
int UndoOnPostedMarkList(TableDescr* list, PostedMarkRow& row, uint8_t state, uint8_t redo, uint8_t gone,
                         uint8_t* mark) {
    if (rt::XOpenEx(list, 2) == 0) return -1;
    row = {1, 9};
    rt::XInsert(list);
    rt::XTop(list);
    rt::XNext(list);
    TableDescr* cell = list;
    Undo undo(&cell, rt::XBookmark(list), state);
    if (gone != 0) rt::XDelete(list);
    const int answer = redo != 0 ? undo.Redo() : undo.Undo();
    rt::XTop(list);
    *mark = rt::XNext(list) != 0 ? row.posted : 0xFF;
    rt::XClose(list);
    return answer;
}

}  // namespace velta::test
