// Field values through the module's value stack: assignment between types, the set test, clears
// and exact arithmetic. Every push must be popped or dropped; the exit checks report what is left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/platform.h"

namespace velta::rt {

// Stack operations answer the platform's StackStatus: kStackOk (0) or why nothing changed.
int XPushFld(const MeroFD* fd);
int XPopFld(MeroFD* fd);
int XPushLong(int32_t value, uint8_t decimals);
int XPushSum(const int64_t* sum, uint8_t decimals);
int XPushQword(int64_t value, uint8_t decimals);
int XPopFormatted(char* buffer, size_t width, uint8_t decimals, int option);
// A 2-byte value pushed and popped as an 8-byte value, or as a text, into a static of the module;
// start-up runs both with 0 so the stack's conversions are bound before the first user step.
int XStkShortToVal(int16_t value);
int XStkShortToText(int16_t value);
int XStkAdd();
int XStkSub();
int XStkMul();
// Divides the second value by the top one; a top value of 0 leaves a single 0 in place of both.
int XStkDivOrZero();
// The same on another stack, such as a private one.
int StackDivOrZero(IMeroStack* stack);
// Dup and Neg complete the stack operations the run time's interface offers the modules.
int XStkDup();
int XStkDrop();
int XStkNeg();
int XStkRound(uint8_t decimals);
void XStkClear();
// -1, 0 or 1 of the top value, which stays.
int XStkSign();
// Removes the two top values and compares the first pushed with the last: -1, 0 or 1.
int XStkCmp();

// False for a null descriptor or one that is not a data field; otherwise the value is assigned by
// the destination's type class (or, between types without conversions, not at all).
bool XFldAssign(MeroFD* destination, const MeroFD* source);
// The source's value converted to the target's type through the stack; a value the target cannot
// take leaves the target and the stack unchanged.
void XFldCopy(MeroFD* target, const MeroFD* source);
// The field's value added to, or subtracted from, the value on top of the stack, which stays on top;
// a failed operation leaves the stack as it was.
int XStkAddFld(const MeroFD* fd);
int XStkSubFld(const MeroFD* fd);
// Exact a := a + b in a's own type; false, with a and the stack unchanged, when it cannot be done.
bool XFldAdd(MeroFD* a, const MeroFD* b);
// 1 when the field holds a value, 0 when not, -2 for a null field.
int16_t XFldIsSet(const MeroFD* fd);
void XClearFld(MeroFD* fd);
// 0 when the text was read into the field.
int XSetFldText(MeroFD* fd, const char* text);

// A table of {key, cell holding a descriptor, value} ending with key 0.
#pragma pack(push, 1)
struct FdTableEntry {
    uint32_t key;
    MeroFD** cell;
    uint16_t value;
};
#pragma pack(pop)
// Module tables are written as these packed rows: the layout is fixed.
static_assert(sizeof(FdTableEntry) == 14 && offsetof(FdTableEntry, cell) == 4 && offsetof(FdTableEntry, value) == 12);
// Clears the field of every entry; offered to module code that keeps its fields in such a table.
void XClearFdTable(const FdTableEntry* table);

void XSetBit(void* flags, uint32_t bit, int value);
uint8_t XTestBit(const void* flags, uint32_t bit);

}  // namespace velta::rt
