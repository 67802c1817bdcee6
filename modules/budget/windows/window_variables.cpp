/*
 * Gives the window's variables their storage and describes each one, by name, type and caption, in
 * a table of field descriptors.
 */
#include "window_variables.h"

namespace velta::budget {

uint8_t g_bdjChkFlt;
int32_t g_bdjAnlIco;
char g_bdjAnl[TextBytes(kLineTextLength)];
int32_t g_bdjXmlRcd;
uint8_t g_bdjChk;

// Each descriptor points at its global above, so reading or writing through it touches that
// variable directly.
MeroFD g_windowVariables[kWindowVariableCount] = {
    DataField("sBdj_ChkFlt", &g_bdjChkFlt, kTypeByteNumber, 0, 0, "Птичка OutLine"),
    DataField("sBdj_AnlIco", &g_bdjAnlIco, kTypeLongNumber, 0, 0, "Признак иконки"),
    DataField("sBdj_Anl", g_bdjAnl, kTypeText, kLineTextLength, 0, "Cтрока аналитики"),
    DataField("sBdjXML_Rcd", &g_bdjXmlRcd, kTypeLongNumber, 0, 0, "ИД объекта XML"),
    DataField("sBdj_Chk", &g_bdjChk, kTypeByteNumber, 0, 0, "Птичка OutLine"),
};

}  // namespace velta::budget
