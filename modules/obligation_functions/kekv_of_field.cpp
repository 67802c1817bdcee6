/*
 * Completes a KEKV given by a script field, looking up the id of a code or the code of an id, and
 * shows a KEKV's code and name in text fields. The field's type decides which way ResolveKekv
 * goes.
 */
#include "kekv_of_field.h"

#include "obligation_tables.h"
#include "table_walk.h"
#include "velta/abi/procs/gribal.h"
#include "velta/proc.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

constexpr size_t kCodeChars = 50;

}  // namespace

bool ResolveKekv(const MeroFD& field, NamedKekv& kekv) {
    if (field.type == kTypeText) {
        rt::XStrCopy(kekv.code, static_cast<const char*>(field.storage), kCodeChars);
        MeroFD code = DataField(field.name, kekv.code, kTypeText, kCodeChars);
        return KekvOfCode(&code, kekv.id);
    }
    // Whatever is not text is converted into the 32-bit id by the field assignment.
    MeroFD id = DataField("RubKEK_KEKRcd", &kekv.id, kTypeInt32);
    rt::XFldAssign(&id, &field);
    return KekvCode(kekv.id, kekv.code);
}

void ShowKekv(int32_t kekv, MeroFD* code, MeroFD* name) {
    static rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;
    TableDescr& display = obligations::g_tRubFkekTable;
    s_SP_Read_(&kekv, code != nullptr ? code : FieldOf(display, "sRub_KEKVCd"),
               name != nullptr ? name : FieldOf(display, "sRub_KEKVNm"), 1, 1);
}

}  // namespace velta::keltrin
