#include "kekv_groups.h"

#include "named_query.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

int32_t GroupOf(const MeroFD* group) { return *static_cast<const int32_t*>(group->storage); }
bool Erased(const KekvGroupFields& fields) {
    return fields.erased != nullptr && *static_cast<const int8_t*>(fields.erased->storage) != 0;
}

// The running total of one group, created on first use.
MeroFD* GroupTotal() {
    static int64_t total;
    static MeroFD field = StoredField("pSmTT", nullptr, &total, kSum);
    return &field;
}

// Gives every line of the current line's group the group's total.
void FillGroup(TableDescr* breakdown, const KekvGroupFields& fields) {
    rt::ScopeState keep(breakdown);
    const int32_t group = GroupOf(fields.group);
    MeroFD* total = GroupTotal();
    rt::XClearFld(total);
    rt::XTop(breakdown);
    while (rt::XNext(breakdown) != 0)
        if (GroupOf(fields.group) == group && !Erased(fields)) rt::XFldAdd(total, fields.sum);
    rt::XTop(breakdown);
    while (rt::XNext(breakdown) != 0) {
        if (GroupOf(fields.group) != group) continue;
        rt::XFldAssign(fields.groupSum, total);
        rt::XUpdate(breakdown);
    }
}

}  // namespace

int32_t GetKekvScrk(const Statement& lookup, TableDescr& commitmentKekv, const MeroFD* code, MeroFD* target) {
    MeroFD* key = FieldOf(commitmentKekv, "KEKV_KEKRcd");
    MeroFD* group = FieldOf(commitmentKekv, "KEKV_RcdSCRK");
    if (code != nullptr) rt::XFldAssign(key, code);
    NamedQuery query(lookup, {key}, {group});
    if (!query.Run() || !query.Next()) return 0;
    rt::XFldAssign(target, group);
    return GroupOf(group);
}

void FillScrkSums(const Statement& lookup, TableDescr& commitmentKekv, TableDescr* breakdown,
                  const KekvGroupFields& fields) {
    rt::ScopeState keep(breakdown);
    rt::XTop(breakdown);
    while (rt::XNext(breakdown) != 0) {
        if (GetKekvScrk(lookup, commitmentKekv, fields.code, fields.group) == 0) continue;
        rt::XClearFld(fields.groupSum);
        rt::XUpdate(breakdown);
    }
    // Each line is judged by its own group: a group's lines carry its total, once computed for the
    // first of them, and a line without a group its own sum.
    rt::XTop(breakdown);
    while (rt::XNext(breakdown) != 0) {
        if (GroupOf(fields.group) == 0) {
            rt::XFldAssign(fields.groupSum, fields.sum);
            rt::XUpdate(breakdown);
        } else if (rt::XFldIsSet(fields.groupSum) == 0) {
            FillGroup(breakdown, fields);
        }
    }
}

}  // namespace velta::obligations
