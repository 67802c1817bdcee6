/*
 * Runs one fixed statement and adds the id of each fetched row to the caller's set, leaving
 * earlier ids in place; an empty result still answers true, a failed prepare or execute false.
 */
#include "Quilmar_statements.h"
#include "field_holders.h"
#include "rekey_functor.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::budget {

bool ReadCanonicalIds(std::set<uint32_t>& ids) {
    constexpr obligations::Statement kCanonicalIds = sql::Named("pQwrSpr");
    LocFDLong id("pRcd");
    rt::TSimpleQuery query;
    query.Fields().Add(id.GetFD());
    if (query.Prepare(kCanonicalIds.name, kCanonicalIds.text, 1) == 0 || query.Execute() == 0) return false;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) ids.insert(static_cast<uint32_t>(FldRef_GetLong(FldRef{&id})));
    return true;
}

}  // namespace velta::budget
