/*
 * Supplies the statement builders with the current server, dictionary language and saved option,
 * and answers whether the user holds access objects of a type. The two statement functions go
 * through CurrentSourceOptions, which reloads the saved settings on each call, so nothing is
 * cached here. HasAccessObjects runs its own count query and turns the number into yes or no.
 */
#include "reference_access.h"

#include "velta/abi/fd.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

bool UsedAnalyticsOnly() {
    static rt::Proxy<decl::quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
    // Zeroed first, so a load that leaves the block untouched reads as the option being off.
    uint8_t settings[kRegisterSettingsSize] = {};
    s_LoadSaveTaskStt_(0, 0, rt::XSystemInfo().user, kRegisterSettingsTask, settings, kRegisterSettingsSize);
    return settings[kUsedAnalyticsByte] != 0;
}

SourceOptions CurrentSourceOptions() {
    const SystemInfo& info = rt::XSystemInfo();
    return {UsedAnalyticsOnly(), info.dictionaryLanguage, info.serverType};
}

bool HasAccessObjects(int32_t accessType, uint16_t kind) {
    const SystemInfo& info = rt::XSystemInfo();
    auto user = static_cast<int32_t>(info.user);
    auto firm = static_cast<int32_t>(info.firm);
    auto dictionary = static_cast<int32_t>(kind + kCustomDictionaryBase);
    int32_t count = 0;
    // The fields hold the addresses of the locals above; the fetched number arrives in `count`
    // that way.
    MeroFD userField = DataField("pUsr", &user, kTypeInt32);
    MeroFD firmField = DataField("pFrm", &firm, kTypeInt32);
    MeroFD dictionaryField = DataField("SprF_CdSpr", &dictionary, kTypeInt32);
    MeroFD countField = DataField("pRcd", &count, kTypeInt32);
    rt::TSimpleQuery query;
    query.Fields().Add(&countField);
    query.Params().Add(&userField).Add(&firmField);
    // The same test decides whether the text contains :SprF_CdSpr, so placeholders and bound
    // parameters stay in step.
    if (AccessCountJoinsDictionary(accessType, kind)) query.Params().Add(&dictionaryField);
    const std::string text = AccessObjectsCountSql(accessType, kind);
    if (query.Prepare("qSprAcc", text.c_str(), 1) == 0 || query.Execute(rt::StatementUse::kReadsRows) == 0) return true;
    rt::XTop(query.DataSet());
    return rt::XNext(query.DataSet()) != 0 && count != 0;
}

std::string ReferenceSourceSql(uint16_t kind, uint32_t structure) {
    return ReferenceSourceSql(kind, structure, CurrentSourceOptions());
}

std::string AccessSourceSql(uint16_t kind, uint32_t structure, int32_t accessType) {
    return AccessSourceSql(kind, structure, accessType, CurrentSourceOptions());
}

}  // namespace velta::budget
