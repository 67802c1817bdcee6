// The window library's objects as the window system hands them to modules: controls (TObject), the
// columns of grids (TColumn) and the further interfaces an object may offer, resolved by identifier
// (IMeroWindow::ResolveObject; null when the object does not offer it). Operations carry the
// window library's numbers.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/platform.h"

namespace velta::Kavune {

class TColumn;

// A control object of the window library; only the window system creates and resolves them.
class TObject {
public:
    // The control's display text.
    virtual const char* Text() = 0;
    // Operation 8: the control object this object belongs to (a control answers itself).
    virtual TObject* ControlObject() = 0;
    // A grid's column by its number (from 1); null when the control has no such column.
    virtual TColumn* Column(uint32_t number) = 0;
    // The column of that number shows the field; 1 when the control has the column, else 0.
    virtual int SetColumn(uint32_t number, MeroFD* fd) = 0;
    // Operation 19: the cell of the column of that number in the grid's total line shows the field;
    // 1 when the control has the column, else 0.
    virtual int SetColumnTotal(uint32_t number, MeroFD* fd) = 0;

protected:
    ~TObject() = default;
};

// A column of a grid: its text is its caption, its control object the grid.
class TColumn : public TObject {
public:
    virtual MeroFD* FD() = 0;
    virtual void SetFD(MeroFD* fd) = 0;
    // Operation 40: how the column presents its values (1: a flag as a check mark).
    virtual void SetPresentation(int presentation) = 0;
    // Operation 17: the column's cell in the grid's total line shows the field.
    virtual void SetTotalFD(MeroFD* fd) = 0;

protected:
    ~TColumn() = default;
};

// A reference to an object as the window system hands it to a grid's after-refresh procedure: the
// object's key in two 32-bit words, the low word first.
struct ObjectReference {
    uint32_t word1 = 0;
    uint32_t word2 = 0;
};

constexpr ObjectReference ReferenceOf(uintptr_t key) {
    return {static_cast<uint32_t>(key), static_cast<uint32_t>(static_cast<uint64_t>(key) >> 32)};
}

constexpr uintptr_t KeyOf(uint32_t word1, uint32_t word2) {
    return static_cast<uintptr_t>((static_cast<uint64_t>(word2) << 32) | word1);
}

// Interface A of a grid: redraws its total row (flag 1) after new totals were written into it.
class IWidgetIfA {
public:
    // Operation 47.
    virtual int RedrawTotalRow(int flag) = 0;

protected:
    ~IWidgetIfA() = default;
};

// Interface B of a grid, called next to A.
class IWidgetIfB {
public:
    virtual int Op4(int flag) = 0;

protected:
    ~IWidgetIfB() = default;
};

// Interface D of a column: its caption.
class IWidgetIfD {
public:
    virtual void SetCaption(const char* text) = 0;

protected:
    ~IWidgetIfD() = default;
};

// Interface C of a grid: shows (1) or hides (0) the column of that number.
class IWidgetIfC {
public:
    virtual int ShowColumn(uint32_t number, int flag) = 0;

protected:
    ~IWidgetIfC() = default;
};

// Interface E of a grid.
class IWidgetIfE {
public:
    virtual void Op41(int value) = 0;

protected:
    ~IWidgetIfE() = default;
};

// Interface F of a form.
class IWidgetIfF {
public:
    // Operation 4: the number of the form's screen form.
    virtual void SetScreenForm(int number) = 0;

protected:
    ~IWidgetIfF() = default;
};

inline constexpr Guid IID_WidgetIfA = {0x5a1e2001, 0x7e1a, 0x4c00, {0x90, 0x13, 0, 0, 0, 0, 0, 0x01}};
inline constexpr Guid IID_WidgetIfB = {0x5a1e2002, 0x7e1a, 0x4c00, {0x90, 0x13, 0, 0, 0, 0, 0, 0x02}};
inline constexpr Guid IID_WidgetIfC = {0x5a1e2003, 0x7e1a, 0x4c00, {0x90, 0x13, 0, 0, 0, 0, 0, 0x03}};
inline constexpr Guid IID_WidgetIfD = {0x5a1e2004, 0x7e1a, 0x4c00, {0x90, 0x13, 0, 0, 0, 0, 0, 0x04}};
inline constexpr Guid IID_WidgetIfE = {0x5a1e2005, 0x7e1a, 0x4c00, {0x90, 0x13, 0, 0, 0, 0, 0, 0x05}};
inline constexpr Guid IID_WidgetIfF = {0x5a1e2006, 0x7e1a, 0x4c00, {0x90, 0x13, 0, 0, 0, 0, 0, 0x06}};

}  // namespace velta::Kavune
