#include "organisations.h"

#include <cstdlib>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "org_unit_combo.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/user_rights.h"
#include "typical_operations.h"
#include "values/text.h"
#include "velta/abi/procs/lantem.h"

namespace velta::host {

namespace {

namespace lantem = decl::lantem;

// Parameters are kept as text; a text that is not a number reads as 0.
int64_t Integer(const storage::SqlValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return std::strtoll(text->c_str(), nullptr, 10);
    return 0;
}

bool PutInteger(MeroFD& field, int64_t value) {
    switch (field.type) {
        case kTypeInt16:
            *static_cast<int16_t*>(field.storage) = static_cast<int16_t>(value);
            return true;
        case kTypeInt32:
            *static_cast<int32_t*>(field.storage) = static_cast<int32_t>(value);
            return true;
        case kTypeInt64:
            *static_cast<int64_t*>(field.storage) = value;
            return true;
        default:
            return false;
    }
}

// A parameter into a text field, or its integer value into a field of an integer type; false
// for a field of another type.
bool PutParameter(MeroFD& field, const storage::SqlValue& value) {
    if (field.type == kTypeText) {
        const auto* text = std::get_if<std::string>(&value);
        values::CopyStr(static_cast<char*>(field.storage), text != nullptr ? text->c_str() : "", field.length);
        return true;
    }
    return PutInteger(field, Integer(value));
}

// A parameter the organisation does not have leaves its field 0 or empty; the name goes into the
// name field when one is given.
uint8_t ReadOu(int16_t* organisation, MeroFD* name, int32_t, MeroFD* const* fields, int32_t, int32_t, int32_t, int32_t,
               int32_t, int32_t) {
    if (organisation == nullptr) return 0;
    Host& host = *Host::Current();
    storage::Connection& connection = host.tables().Catalogue().WorkConnection();
    try {
        storage::Statement exists = connection.Prepare("SELECT Ou_Nm FROM SOu WHERE Ou_Rcd = ?1");
        if (!exists.Bind(1, int64_t{*organisation}).Step()) return 0;
        if (name != nullptr && !PutParameter(*name, exists.Column(0)))
            host.transcript().Note("LANTEM f_ReadOu_: the name field is not a text");
        for (MeroFD* const* field = fields; field != nullptr && *field != nullptr; ++field) {
            storage::Statement value =
                connection.Prepare("SELECT OuParm_Val FROM SOuParam WHERE OuParm_Ou = ?1 AND OuParm_Id = ?2");
            value.Bind(1, int64_t{*organisation}).Bind(2, std::string((*field)->name));
            if (!PutParameter(**field, value.Step() ? value.Column(0) : storage::SqlValue{}))
                host.transcript().Note(std::string("LANTEM f_ReadOu_: field ") + (*field)->name +
                                       " is neither a text nor an integer");
        }
        return 1;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("LANTEM f_ReadOu_: ") + error.what());
        return 0;
    }
}

// The stand-in grants the user every accounting object that exists.
int GetAccOu(int16_t organisation) {
    Host& host = *Host::Current();
    try {
        storage::Statement exists =
            host.tables().Catalogue().WorkConnection().Prepare("SELECT 1 FROM SOu WHERE Ou_Rcd = ?1");
        return exists.Bind(1, int64_t{organisation}).Step() ? 1 : 0;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("LANTEM s_GetAccOu_: ") + error.what());
        return 0;
    }
}

// The actions refused to the user on the accounting object (UserOuAct); none without a row. A fault of
// the store refuses every action (told once).
uint32_t GetAccOuAct(int16_t organisation) {
    constexpr uint32_t kEveryAction = 0xFFFFFFFF;
    Host& host = *Host::Current();
    try {
        const uint32_t refused = ReadUserRights(host.tables().Catalogue().WorkConnection(),
                                                "SELECT UsrAct_Deny FROM UserOuAct WHERE UsrAct_Ou = ?3",
                                                {organisation}, host.systemInfo().user, host.systemInfo().firm)
                                     .flags;
        RightsRead(host);
        return refused;
    } catch (const std::exception& error) {
        RightsUnread(host, "LANTEM s_GetAccOuAct_", error.what());
        return kEveryAction;
    }
}

}  // namespace

void RegisterOrganisations(Host& host) {
    host.linker().HostModule("LANTEM").Add<lantem::s_GetAccOu_, &GetAccOu>();
    host.linker().HostModule("LANTEM").Add<lantem::s_GetAccOuAct_, &GetAccOuAct>();
    host.linker().HostModule("LANTEM").Add<lantem::f_ReadOu_, &ReadOu>();
    host.linker().HostModule("LANTEM").Add<lantem::f_ProcCmbOu_, &ProcCmbOu>();
    RegisterTypicalOperations(host);
}

}  // namespace velta::host
