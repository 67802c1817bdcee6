// The full-budget window's module variables, which the module's "_BDJ" dictionary offers to forms and
// reports: the display filter's check mark, the current line's icon and its code and name, the key of
// the last export, the check mark of the outline row being drawn (filter form, visa page).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

constexpr uint16_t kLineTextLength = 255;
extern uint8_t g_bdjChkFlt;
extern int32_t g_bdjAnlIco;  // the current line's icon: 0 or 1 (kind 2) on the last level, 2 above
extern char g_bdjAnl[TextBytes(kLineTextLength)];
extern int32_t g_bdjXmlRcd;  // the export key of the workstation's last export, 0 after a failed one
extern uint8_t g_bdjChk;     // the row being drawn: filter form 161 while marked, visa page the visa

// sBdj_ChkFlt, sBdj_AnlIco, sBdj_Anl, sBdjXML_Rcd, sBdj_Chk.
constexpr int kWindowVariableCount = 5;
extern MeroFD g_windowVariables[kWindowVariableCount];
inline MeroFD* LineTextField() { return &g_windowVariables[2]; }

}  // namespace velta::budget
