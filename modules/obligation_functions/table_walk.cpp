/*
 * Helpers for searching shared tables and for translating between KEKV records and codes. Both
 * translations go through the same dictionary procedure, and its last argument sets the direction.
 * Callers that need their index, part and range back must save them before SelectUnrestricted.
 */
#include "table_walk.h"

#include "obligation_tables.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/utf8.h"
#include "velta/fields.h"
#include "velta/proc.h"
#include "velta/tables.h"

namespace velta::keltrin {

namespace {

rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;

constexpr int kCodeToRecord = 0;
constexpr int kRecordToCode = 1;

}  // namespace

void SelectUnrestricted(TableDescr* table, uint32_t index) {
    rt::XSelectIndex(table, index);
    rt::XPart(table, 0, __FILE_NAME__, __LINE__);
    rt::XRange(table, 0, __FILE_NAME__, __LINE__);
}

MeroFD* FieldOf(TableDescr& table, const char* name) { return obligations::FieldOf(table, name); }

std::vector<MeroFD*> FieldsNamed(TableDescr& table, std::initializer_list<const char*> names) {
    std::vector<MeroFD*> fields;
    for (const char* name : names) fields.push_back(FieldOf(table, name));
    return fields;
}

bool KekvCode(int32_t kekv, char* code) {
    // A temporary field over the caller's buffer, so the code is written straight into it.
    MeroFD field = DataField("sRub_KEKVCd", code, kTypeText, 50);
    return s_SP_Read_(&kekv, &field, nullptr, 1, kRecordToCode) != 0;
}

bool KekvOfCode(MeroFD* code, int32_t& kekv) {
    kekv = 0;
    return s_SP_Read_(&kekv, code, nullptr, 1, kCodeToRecord) != 0;
}

}  // namespace velta::keltrin
