/*
 * Reads the rows of one analytics reference into a level. The worker finds the access type from
 * the kind and the mode, adds its own fields to the query and prepares the plain or the limited
 * statement. The loader then executes it and turns the worker's fields into a level row after each
 * fetch, so the worker has to live as long as the fetching.
 */
#include "level_loader.h"

#include "reference_access.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

CDefaultWorker::CDefaultWorker(uint16_t kind, uint32_t structure, ViewMode mode)
    : kind_(kind), structure_(structure), mode_(mode) {}

bool CDefaultWorker::Prepare(rt::TElementaryQuery& query) {
    const auto accessType = AccessTypeOf(kind_, static_cast<int>(mode_));
    if (!accessType) return false;
    for (FieldHolder* field : std::initializer_list<FieldHolder*>{&type_, &rcd_, &own_, &code_, &name_, &elementKind_})
        query.Fields().Add(field->GetFD());
    const bool limited = HasAccessObjects(*accessType, kind_);
    if (limited) {
        const SystemInfo& info = rt::XSystemInfo();
        FldRef_SetLong(FldRef{&user_}, static_cast<int32_t>(info.user));
        FldRef_SetLong(FldRef{&firm_}, static_cast<int32_t>(info.firm));
        // Only the limited statement gets the user and firm, and both are set and added before it
        // is prepared.
        query.Params().Add(user_.GetFD()).Add(firm_.GetFD());
    }
    const std::string text =
        limited ? AccessSourceSql(kind_, structure_, *accessType) : ReferenceSourceSql(kind_, structure_);
    return query.Prepare("CDefaultWorker", text.c_str(), 0) != 0;
}

LevelRow CDefaultWorker::Row() {
    return LevelRow{FldRef_GetByte(FldRef{&type_}),
                    static_cast<uint64_t>(FldRef_GetSum(FldRef{&rcd_})),
                    static_cast<uint64_t>(FldRef_GetSum(FldRef{&own_})),
                    FldRef_GetByte(FldRef{&elementKind_}),
                    code_.ValueStr(),
                    name_.ValueStr()};
}

bool LoadTreeLevel(LevelRecords& level, uint16_t kind, uint32_t structure, ViewMode mode) {
    rt::TSimpleQuery query;
    CDefaultWorker worker(kind, structure, mode);
    if (!worker.Prepare(query) || query.Execute() == 0) return false;
    const size_t before = level.rows.size();
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) AddLevelRowToTree(worker.Row(), level);
    // The level may already hold rows from an earlier call, so only growth counts as success.
    return level.rows.size() > before;
}

}  // namespace velta::budget
