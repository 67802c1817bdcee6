/*
 * Supplies the steps that both DBF exports share, from the site's net code and the folder to the
 * file name, the date stamp and the closing of the file. ReadSiteNetCode has to come first,
 * because the file name and the exported net code are taken from the value it stores in g_values.
 */
#include "export_run.h"

#include <cstdio>
#include <filesystem>

#include "bilingual.h"
#include "estimates_window.h"
#include "export_fields.h"
#include "module_fields.h"
#include "named_query.h"
#include "organisation_network/exports.h"
#include "velta/abi/procs/quentar.h"
#include "velta/exchange.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

constexpr int kFolderChars = 255;
constexpr int kFolderDialog = 12549;

}  // namespace

int32_t ExportSite() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system information the site is 0, which the change export takes as having no site
    // code.
    return static_cast<int32_t>(info != nullptr ? info->site : 0);
}

void ReadSiteNetCode() {
    static rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYear_> KshGetNetCdByCdSteAndYear_;
    g_values.myNetCd = KshGetNetCdByCdSteAndYear_(ExportSite(), g_values.year, 1);
}

bool ChooseExportFolder(std::string& folder) {
    static rt::Proxy<decl::quentar::s_File_Select_> s_File_Select_;
    char chosen[TextBytes(kFolderChars)] = "";
    // On a cancelled choice the caller's string is left untouched.
    if (s_File_Select_(chosen, 0, kFolderChars, 1, kFolderDialog) == 0) return false;
    folder = chosen;
    return true;
}

std::string ExportFileName(const std::string& folder, const char* prefix) {
    static rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYearTopLevel_> KshGetNetCdByCdSteAndYearTopLevel_;
    const int32_t number = g_exportParameters.topNumbered != 0
                               ? KshGetNetCdByCdSteAndYearTopLevel_(ExportSite(), g_values.year, 1)
                               : g_values.myNetCd;
    char name[32];
    // Five digits are a minimum: net code 42 with prefix ZVDB gives ZVDB_00042.DBF, and a longer
    // number is written in full. The unsigned value has at most ten digits, so the five-letter
    // prefixes in use fit the buffer.
    std::snprintf(name, sizeof name, "%s_%05lu.DBF", prefix, static_cast<unsigned long>(static_cast<uint32_t>(number)));
    return (std::filesystem::path(folder) / name).string();
}

int32_t ExportTopLevel() { return g_values.last == kApprovedOwnRows ? GetKshOrgTopLevel() : g_values.myNetCd; }

bool StampExport(const obligations::Statement& statement) {
    // The date field points at this local, which outlives the query run below.
    uint16_t today = maltorn::s_GetSrvDateTime_(0);
    MeroFD date = DataField("pCurrDate", &today, kTypeDate);
    if (obligations::NamedQuery(statement, {&date, &g_prmKshYear}, std::initializer_list<MeroFD*>{}).Run(0, 0))
        return true;
    obligations::TellNotSaved();
    return false;
}

bool CloseExportFile(const std::string& file, bool written) {
    // The close is attempted even after a failed write, since its result decides whether there is
    // a file to remove.
    const bool closed = rt::ExClose() != 0;
    if (closed && written) return true;
    // A file closed whole but short of its rows goes; one that could not be closed whole was never
    // given its name, and what had the name before stays.
    std::error_code ignored;
    if (closed) std::filesystem::remove(file, ignored);
    return false;
}

}  // namespace velta::estimates
