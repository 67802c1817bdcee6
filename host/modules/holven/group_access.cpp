#include "group_access.h"

#include <optional>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/user_rights.h"
#include "velta/abi/procs/holven.h"

namespace velta::host {

namespace {

namespace holven = decl::holven;

constexpr uint32_t kEveryRight = 0xFFFFFFFF;

// The user's rights read by the statement; none when the store fails, which is noted and told.
std::optional<UserRights> Read(const char* procedure, const std::string& select, std::initializer_list<int64_t> keys,
                               uint32_t user) {
    Host& host = *Host::Current();
    try {
        const UserRights rights =
            ReadUserRights(host.tables().Catalogue().WorkConnection(), select, keys, user, host.systemInfo().firm);
        RightsRead(host);
        return rights;
    } catch (const storage::StorageError& error) {
        RightsUnread(host, std::string("HOLVEN ") + procedure, error.what());
        return std::nullopt;
    }
}

// A user without rows under the process holds every right on its groups; a fault of the store
// grants none.
int GetAccessGOAdvFlg(int kind, void*, uint32_t user, int32_t group, uint32_t* flags) {
    constexpr const char* kProcedure = "s_GetAccessGOAdvFlg_";
    if (flags != nullptr) *flags = 0;
    const std::optional<UserRights> rights = Read(
        kProcedure, "SELECT UsrDoc_Rt FROM UserOuDoc WHERE UsrDoc_CdBpr = ?3 AND UsrDoc_Rcd = ?4", {kind, group}, user);
    if (!rights) return 0;
    if (rights->any) {
        if (flags != nullptr) *flags = rights->flags;
        return 1;
    }
    const std::optional<UserRights> process =
        Read(kProcedure, "SELECT UsrDoc_Rt FROM UserOuDoc WHERE UsrDoc_CdBpr = ?3", {kind}, user);
    if (!process || process->any) return 0;
    if (flags != nullptr) *flags = kEveryRight;
    return 1;
}

// The answer is whether the user has an access object of the type and process; the rights go into
// *flags, every right without one. A fault of the store answers an object without rights. The record
// is not used by the modules' calls.
uint32_t GetAccessObjectAdv(int object, int kind, void*, uint32_t user, int32_t, uint32_t* flags) {
    const std::optional<UserRights> rights =
        Read("f_GetAccessObjectAdv_", "SELECT UsrObj_Rt FROM UserOuObj WHERE UsrObj_Type = ?3 AND UsrObj_Bp = ?4",
             {object, kind}, user);
    const bool restricted = !rights || rights->any;
    if (flags != nullptr) *flags = !restricted ? kEveryRight : rights ? rights->flags : 0;
    return restricted ? 1 : 0;
}

uint32_t GetAccessObject(int kind, int32_t record) {
    uint32_t flags = 0;
    return static_cast<uint32_t>(GetAccessGOAdvFlg(kind, nullptr, Host::Current()->systemInfo().user, record, &flags));
}

// No custom dictionary's access is restricted; a test replaces the answer.
uint32_t TestAccessSpr(int, int32_t) { return 0; }

// The granted objects of the type, whatever the business process.
int GetAccessList(int type, holven::AccessList* list) {
    if (list == nullptr || list->add == nullptr) return 0;
    Host& host = *Host::Current();
    try {
        for (const int64_t record : ReadUserValues(host.tables().Catalogue().WorkConnection(),
                                                   "SELECT UsrObj_Rcd FROM UserOuObj WHERE UsrObj_Type = ?3", {type},
                                                   host.systemInfo().user, host.systemInfo().firm))
            list->add(list->context, static_cast<int32_t>(record));
        RightsRead(host);
        return 1;
    } catch (const storage::StorageError& error) {
        RightsUnread(host, "HOLVEN f_GetAccessList_", error.what());
        return 0;
    }
}

}  // namespace

void RegisterGroupAccess(Host& host) {
    ProcedureTable& holven = host.linker().HostModule("HOLVEN");
    holven.Add<holven::s_GetAccessGOAdvFlg_, &GetAccessGOAdvFlg>();
    holven.Add<holven::f_GetAccessObjectAdv_, &GetAccessObjectAdv>();
    holven.Add<holven::f_GetAccessObject_, &GetAccessObject>();
    holven.Add<holven::f_TestAccessSpr_, &TestAccessSpr>();
    holven.Add<holven::f_GetAccessList_, &GetAccessList>();
}

}  // namespace velta::host
