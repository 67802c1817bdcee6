// The KEKV lines of the commitment being edited (tmKEKV): the line dialog's sums, the lines'
// numbers within their register day, the part of the document sum they leave undistributed, and
// the base line of a withdrawal line.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::savrel {

// The line dialog's working fields.
struct KekvLineFields {
    int64_t sum;                   // sRub_KEKVSm
    int64_t paid;                  // sRub_KEKVPaid
    int64_t rest;                  // sRub_KEKVRest
    int64_t prepaid;               // sRub_KOwP
    char findCode[TextBytes(50)];  // sRub_KEKVFCd
    uint8_t switches;              // sRub_Sw; bit 0: a withdrawal line
};
extern KekvLineFields g_kekvFields;

// sRub_KEKVSm, sRub_KEKVPaid, sRub_KEKVRest, sRub_KOwP, sRub_KEKVFCd or sRub_Sw; null for another.
MeroFD* KekvDialogField(const char* name);

// The register day's next line number: its largest number of a line that is no withdrawal plus 1,
// or 1.
int16_t GetNextRubKEKNpp();
// The number for a line the dialog opened on: 0 for an existing line; otherwise the number after
// the editor's last line that is no withdrawal, or the register day's next.
int16_t NextUobKekvNpp();
// The document sum less the sum of the lines not deleted in the editor.
int64_t UobKekvUndistributed();
// sRub_KEKVRest := sRub_KEKVSm - sRub_KEKVPaid.
void CalcUobKekvRest();
// sRub_DcSm := the sum of the lines not deleted in the editor.
void RecalcUobDocSum();

// The base line of the line in tmKEKV's buffer (its number within the register day's organisation
// and year, no withdrawal) and whether that line's register day exists.
struct BaseLine {
    bool found;
    bool dayFound;
    int32_t kekv;  // RubKEK_KEKRcd
};
BaseLine FindUobBaseLine();
// A withdrawal line takes its base line's KEKV, when there is one, and the combo shows it.
void TakeUobKekvFromBase();

}  // namespace velta::savrel
