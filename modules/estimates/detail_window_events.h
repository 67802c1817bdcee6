// The events both detail windows answer alike: opening and closing over the working rows, the grid's
// edit request and change, the close request with its save question, and the window's own commands.
#pragma once

#include <cstdint>

#include "detail_rows.h"
#include "statement.h"

namespace velta::estimates {

struct DetailWindow {
    void (*open)();
    void (*close)();
    int (*editRequested)();  // 1 refuses the edit of the grid's current cell
    void (*changed)();
    bool (*saveConfirmed)();                             // false keeps the window open
    int (*command)(int event);                           // 1 when the window took the command
    void (*controlChanged)(intptr_t control) = nullptr;  // a control other than the rows' grid changed
    void (*rowStyle)() = nullptr;                        // the grid asks the style of its current row
};

int DetailWindowEvent(int event, intptr_t argument, const DetailWindow& window);

// The opening's parent-KEKV rows of the station, taken from the document's lines, and Molvex's
// totals buffer filled.
void FillParentRows(const obligations::Statement& statement, int32_t type, int32_t netCode);

// The working rows of g_values.docRcd deleted and the totals buffer emptied at closing.
void EndDetailRows(DetailRows& rows);

}  // namespace velta::estimates
