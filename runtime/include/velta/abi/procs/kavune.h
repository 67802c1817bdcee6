// Procedures of the host's window library KAVUNE.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "velta/abi/forms.h"
#include "velta/abi/proc.h"

namespace velta::decl::kavune {

// Writes the text translated into the user-interface language into `output` of `size` bytes
// (terminator included, never cut inside a character); answers 1.
VELTA_PROCEDURE(KAVUNE, s_GetDfmDict_, int(const char* text, char* output, size_t size));

// Menus: sets (set != 0) or clears flag bits of a menu item of the current form; the item is its
// command code and menu 0 is the form's own.
enum MenuFlag : uint32_t { kMenuDisabled = 3, kMenuChecked = 8, kMenuHidden = 16 };
VELTA_PROCEDURE(KAVUNE, s_Mnu_ItemFlag_, int(int menu, int item, uint32_t bits, int set));
// The identifier of the active page of a bookmark control.
VELTA_PROCEDURE(KAVUNE, s_Bm_GetActiveID_, uint32_t(uint32_t bookmark, MeroBFrame* frame));
// Outlines: the tree of the outline's context shows its node on the level.
VELTA_PROCEDURE(KAVUNE, s_Otl_MakeVisible_, int(const void* outline, int level));
// The grid processor: a grid's own events (its row moves) are consumed with a non-zero answer.
VELTA_PROCEDURE(KAVUNE, s_DSRX_Proc_, int(uint32_t grid, int event, intptr_t data));

// Combo boxes. A user combo is filled through its callback each time the user opens it, one
// s_Cmb_AddItem_ an item; picking an item writes its text into the value buffer (`width` bytes with
// the terminator), the control's field and the item's value field, then the form gets 60107.
using ComboFill = int (*)(uint32_t control);
VELTA_PROCEDURE(KAVUNE, f_cmbAddUsrCombo_,
                int(uint32_t second, uint32_t control, ComboFill fill, char* value, int width));
VELTA_PROCEDURE(KAVUNE, s_Cmb_AddItem_,
                int(int reserved1, uint32_t control, int kind, const char* item, MeroFD* valueField, int reserved2));
// The 0-based position of the item picked last, or -1.
VELTA_PROCEDURE(KAVUNE, s_Cmb_ReadItem_, int(int reserved));

// The hint window: opened with a title, lines added, cleared, closed.
VELTA_PROCEDURE(KAVUNE, f_HintOpen_, int(const char* title));
VELTA_PROCEDURE(KAVUNE, f_HintStr_, int(const char* text));
VELTA_PROCEDURE(KAVUNE, f_HintClear_, int());
VELTA_PROCEDURE(KAVUNE, f_HintClose_, int());

// The progress indicator: opened with a message code or a literal title, advanced, closed. The
// byte is the caller's and starts at 0; further arguments travel as one pointer.
VELTA_PROCEDURE(KAVUNE, s_SprInitIndic2_,
                int(uint32_t code, int32_t first, int32_t second, uint8_t* byte, va_list args));
VELTA_PROCEDURE(KAVUNE, s_InitIndic2_, int(const char* title, int32_t count, uint8_t* byte, va_list args));
VELTA_PROCEDURE(KAVUNE, s_RedrawIndic_, int(int32_t position, const void* args));
VELTA_PROCEDURE(KAVUNE, s_TermIndic_, int());
// Non-zero once after the user asked to stop a long run.
VELTA_PROCEDURE(KAVUNE, s_CheckUserBreak_, int(uint32_t code, int ask));

}  // namespace velta::decl::kavune
