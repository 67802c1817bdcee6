/*
 * Builds the rules in one pass: the two kinds are bound as parameters, the statement runs, and
 * each row sets one bit in the set kept under its upper element. The result fields are refilled
 * row by row, so both ids are taken before the next row is fetched.
 */
#include "link_rules.h"

#include "Quilmar_statements.h"
#include "field_holders.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kAccordance = sql::Named("AnlAccordR");

}  // namespace

bool ReadAnlAccord(uint16_t kindFrom, uint16_t kindTo, ElementRules& rules) {
    rules.clear();
    // A zero kind counts as success: the caller gets true and empty rules, without a query.
    if (kindFrom == 0 || kindTo == 0) return true;
    LocFDShort from("AnlAc_SFrom");
    LocFDShort to("AnlAc_STo");
    LocFDLong upper("AnlAc_SRFrom");
    LocFDLong lower("AnlAc_SRTo");
    FldRef_SetLong(FldRef{&from}, kindFrom);
    FldRef_SetLong(FldRef{&to}, kindTo);
    rt::TSimpleQuery query;
    query.Params().Add(from.GetFD());
    query.Params().Add(to.GetFD());
    query.Fields().Add(upper.GetFD());
    query.Fields().Add(lower.GetFD());
    if (query.Prepare(kAccordance.name, kAccordance.text, 1) == 0 || query.Execute() == 0) return false;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) {
        const auto upperId = static_cast<uint32_t>(FldRef_GetLong(FldRef{&upper}));
        const auto lowerId = static_cast<uint32_t>(FldRef_GetLong(FldRef{&lower}));
        // Rows 5-7 and 5-9 leave bits 7 and 9 set under element 5; a repeated pair sets the same
        // bit again.
        if (upperId != 0 && lowerId != 0) rules[upperId].Bit(lowerId).Assign(true);
    }
    return true;
}

}  // namespace velta::budget
