// The item editor's work base "pBas": one row per level, in level order, whose fields the grid and the
// code and name controls show.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

struct ItemEditorRow {
    uint8_t level;                   // cXAnlCrd_Lvl
    int16_t kind;                    // cXAnlCrd_RcdRk
    int32_t item;                    // cXAnlCrd_RcdR
    char levelName[TextBytes(255)];  // cXAnl_NmRk
    char code[TextBytes(50)];        // cXAnlCrd_CdR
    char name[TextBytes(255)];       // cXAnlCrd_NmR
};

extern ItemEditorRow g_itemEditorRow;
extern TableDescr g_itemEditorBase;

MeroFD* ItemEditorField(const char* name);

}  // namespace velta::budget
