/*
 * Registers, creates and opens a named work base, and later closes and frees it; the caller owns a
 * returned base until FreeWorkBase.
 */
#include "work_base.h"

#include "velta/abi/procs/maltorn_sql.h"
#include "velta/fields.h"
#include "velta/proc.h"
#include "velta/tables.h"

namespace velta::budget {

TableDescr* OpenWorkBase(TableDescr* shape, const std::string& name) {
    static rt::Proxy<decl::maltorn::s_RegisterFirmSQLTable_> s_RegisterFirmSQLTable_;
    s_RegisterFirmSQLTable_(name.c_str());
    TableDescr* base = rt::DmFindFD(shape, name.c_str());
    if (base == nullptr) return nullptr;
    if (rt::XOpen(base, 0) == 0) {
        // A base that failed to open is freed here, since the caller only gets null.
        rt::DmFreeBase(base);
        return nullptr;
    }
    return base;
}

void FreeWorkBase(TableDescr* base) {
    if (base == nullptr) return;
    rt::XClose(base);
    rt::DmFreeBase(base);
}

}  // namespace velta::budget
