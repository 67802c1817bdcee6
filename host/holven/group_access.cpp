#include "group_access.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/user_rights.h"
#include "velta/abi/procs/holven.h"

namespace velta::host {

namespace {

namespace h = decl::holven;

constexpr uint32_t kEveryRight = 0xFFFFFFFF;

// The user's rights read by the statement; a fault of the store is noted and grants nothing.
UserRights Read(const char* procedure, const std::string& select, std::initializer_list<int64_t> keys, uint32_t user) {
    Host& host = *Host::Current();
    try {
        return ReadUserRights(host.tables().Catalogue().WorkConnection(), select, keys, user, host.systemInfo().firm);
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("HOLVEN ") + procedure + ": " + error.what());
        return {};
    }
}

int GetAccessGOAdvFlg(int kind, void*, uint32_t user, int32_t group, uint32_t* flags) {
    constexpr const char* kProcedure = "s_GetAccessGOAdvFlg_";
    const UserRights rights = Read(
        kProcedure, "SELECT UsrDoc_Rt FROM UserOuDoc WHERE UsrDoc_CdBpr = ?3 AND UsrDoc_Rcd = ?4", {kind, group}, user);
    const bool unrestricted =
        !rights.any && !Read(kProcedure, "SELECT UsrDoc_Rt FROM UserOuDoc WHERE UsrDoc_CdBpr = ?3", {kind}, user).any;
    if (flags != nullptr) *flags = unrestricted ? kEveryRight : rights.flags;
    return rights.any || unrestricted ? 1 : 0;
}

// The answer is whether the user has an access object of the type and process; the rights go into
// *flags, every right without one. The record is not used by the modules' calls.
uint32_t GetAccessObjectAdv(int object, int kind, void*, uint32_t user, int32_t, uint32_t* flags) {
    const UserRights rights =
        Read("f_GetAccessObjectAdv_", "SELECT UsrObj_Rt FROM UserOuObj WHERE UsrObj_Type = ?3 AND UsrObj_Bp = ?4",
             {object, kind}, user);
    if (flags != nullptr) *flags = rights.any ? rights.flags : kEveryRight;
    return rights.any ? 1 : 0;
}

uint32_t GetAccessObject(int kind, int32_t record) {
    uint32_t flags = 0;
    return static_cast<uint32_t>(GetAccessGOAdvFlg(kind, nullptr, Host::Current()->systemInfo().user, record, &flags));
}

}  // namespace

void RegisterGroupAccess(Host& host) {
    ProcedureTable& holven = host.linker().HostModule("HOLVEN");
    holven.Add<h::s_GetAccessGOAdvFlg_, &GetAccessGOAdvFlg>();
    holven.Add<h::f_GetAccessObjectAdv_, &GetAccessObjectAdv>();
    holven.Add<h::f_GetAccessObject_, &GetAccessObject>();
}

}  // namespace velta::host
