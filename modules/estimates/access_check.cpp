/*
 * Finds the organisation's group with a named query, asks for the current user's access flags on
 * that group, and turns them into 0 to go on or 1 to stop, having already shown the refusal
 * itself.
 */
#include "access_check.h"

#include "named_query.h"
#include "velta/abi/procs/holven.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

rt::Proxy<decl::holven::s_GetAccessGOAdvFlg_> s_GetAccessGOAdvFlg_;

constexpr int16_t kEstimateProcess = 30;
constexpr uint32_t kChangeRight = 1;

int32_t GroupOf(int32_t organisation) {
    int32_t org = organisation;
    int32_t group = 0;
    MeroFD orgField = DataField("pOrgRcd", &org, kTypeInt32);
    MeroFD groupField = DataField("KshOrgGrpRcd", &group, kTypeInt32);
    obligations::NamedQuery query(sql::kOrganisationGroup, {&orgField}, {&groupField});
    return query.Run() && query.Next() ? group : 0;
}

}  // namespace

uint8_t AccCompare(int32_t organisation) {
    const int32_t group = GroupOf(organisation);
    if (group == 0) return 0;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Starts at 0, so flags that the call leaves untouched count as no right.
    uint32_t flags = 0;
    s_GetAccessGOAdvFlg_(kEstimateProcess, nullptr, info != nullptr ? info->user : 0, group, &flags);
    // One bit decides: flags 3 let the user go on, flags 2 refuse.
    if ((flags & kChangeRight) != 0) return 0;
    rt::XMessBoxStr("Доступ к данным", "У вас нет прав на изменение этой записи.", 0, 0);
    return 1;
}

}  // namespace velta::estimates
