// Procedures of the host's script module CASPIN: the pre-posting scripts of documents, which see
// a document through its card and may refuse the operation at hand.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::caspin {

// One named entry of a card: the field holding the document's value and, for what the script may
// change, the exchange field that receives the script's value (null when none).
struct DocCardEntry {
    MeroFD* value = nullptr;
    MeroFD* exchange = nullptr;
    char name[32] = {};  // 31 characters and the terminator
};
constexpr int16_t kDocCardCapacity = 45;

// The header of a document card, as the script module reads and writes it.
struct DocCard {
    int16_t docCode = 0;
    void* record = nullptr;  // the value of the document's record number
    uint32_t script = 0;     // the reference f_CaspinDoc_PreTransScript_ gave
    DocCardEntry* entries = nullptr;
    int16_t capacity = 0;
    int16_t one = 1;
    int32_t stage = 0;          // of the current run
    uint8_t* refuse = nullptr;  // the script sets it to stop the operation
    uint8_t* option = nullptr;
    uint8_t* changed = nullptr;
};

using DocPresent = int (*)();

// The script of a document code for the editor; non-zero with the reference stored when there is one.
VELTA_PROCEDURE(CASPIN, f_CaspinDoc_PreTransScript_,
                int(int16_t docCode, uint8_t editorByte, uint32_t* script, int option));
// Runs the script at the card's stage, calling `before` ahead of it and `after` once it ran; non-zero
// when it ran and `after` answered non-zero.
VELTA_PROCEDURE(CASPIN, f_CaspinDoc_RunPreTrScript_, int(DocCard* card, DocPresent before, DocPresent after));
VELTA_PROCEDURE(CASPIN, f_CaspinDoc_DelPreTransScript_,
                int(int16_t docCode, uint8_t editorByte, uint32_t script, int option));

}  // namespace velta::decl::caspin
