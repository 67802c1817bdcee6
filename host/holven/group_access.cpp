#include "group_access.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/holven.h"

namespace velta::host {

namespace {

namespace h = decl::holven;

constexpr const char* kGroupRights =
    "SELECT UsrDoc_Rt FROM UserOuDoc WHERE UsrDoc_Rcd = ?1 AND UsrDoc_CdBpr = ?2 AND ("
    "(UsrOu_Role = 0 AND UsrOu_CdUsr = ?3) OR (UsrOu_Role = 1 AND UsrOu_CdUsr IN "
    "(SELECT UserRole_Rcd FROM UserToRole WHERE User_Rcd = ?3 AND UserRole_Firm = ?4)))";

int GetAccessGOAdvFlg(int kind, void*, uint32_t user, int32_t group, uint32_t* flags) {
    Host& host = *Host::Current();
    if (flags != nullptr) *flags = 0;
    try {
        storage::Statement rows = host.tables().Catalogue().WorkConnection().Prepare(kGroupRights);
        rows.Bind(1, int64_t{group});
        rows.Bind(2, int64_t{kind});
        rows.Bind(3, int64_t{user});
        rows.Bind(4, int64_t{host.systemInfo().firm});
        bool visible = false;
        while (rows.Step()) {
            visible = true;
            const storage::SqlValue rights = rows.Column(0);
            if (const auto* value = std::get_if<int64_t>(&rights); value != nullptr && flags != nullptr)
                *flags |= static_cast<uint32_t>(*value);
        }
        return visible ? 1 : 0;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("HOLVEN s_GetAccessGOAdvFlg_: ") + error.what());
        return 0;
    }
}

uint32_t GetAccessObjectAdv(int, int, void*, uint32_t, int32_t) { return 0; }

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
