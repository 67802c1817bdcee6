#include "export_estimates.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "bilingual.h"
#include "estimates_window.h"
#include "export_fields.h"
#include "export_rows.h"
#include "export_statements.h"
#include "module_fields.h"
#include "named_query.h"
#include "organisation_network/exports.h"
#include "settings.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;

constexpr const char* kLayout = "QZSYS:EXT\\KSH\\ZVDB.EXT";
constexpr int kFolderChars = 255;
constexpr int kFolderDialog = 12549;
constexpr int kConfirmed = 60417;
constexpr uint8_t kApprovedOwnRows = 2;

constexpr Bilingual kFailedTitle = {"Ошибка!", "Помилка!"};
constexpr Bilingual kFailedText = {"Не удалось создать файл ZVDB.DBF", "Не вдалося створити файл ZVDB.DBF"};
constexpr Bilingual kDoneTitle = {"Сообщение", "Повідомлення"};
constexpr Bilingual kDoneText = {"Экспорт завершен!", "Експорт завершено!"};

rt::Proxy<decl::quentar::s_File_Select_> s_File_Select_;
rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYear_> KshGetNetCdByCdSteAndYear_;
rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYearTopLevel_> KshGetNetCdByCdSteAndYearTopLevel_;

int32_t Site() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return static_cast<int32_t>(info != nullptr ? info->site : 0);
}

// "ZVDB_00042.DBF" (allocations) or "ZKDB_00042.DBF" in the folder.
std::string FileName(const char* folder) {
    const int32_t number = g_exportParameters.topNumbered != 0
                               ? KshGetNetCdByCdSteAndYearTopLevel_(Site(), g_values.year, 1)
                               : g_values.myNetCd;
    char name[32];
    std::snprintf(name, sizeof name, "%s_%05lu.DBF", g_exportParameters.fundKind == 0 ? "ZVDB" : "ZKDB",
                  static_cast<unsigned long>(static_cast<uint32_t>(number)));
    return (std::filesystem::path(folder) / name).string();
}

bool SomethingPlanned() {
    return ExportSumValue(kSumGeneral) != 0 || ExportSumValue(kSumSpecial) != 0 || ExportSumValue(kSumPlan) != 0;
}

// Writes every query's rows; false when a write or the close failed.
bool WriteRows(int32_t topLevel) {
    const RowRules annual = {
        .derivedSums = true, .withS204 = true, .negate = g_exportParameters.negate != 0, .keep = SomethingPlanned};
    RowRules monthly = annual;
    monthly.derivedSums = false;
    bool written = true;
    if (ReadDetailKind() != 0) {
        written = WriteExportRows({sql::kExportRows, topLevel}, annual) >= 0;
    } else {
        written = WriteExportRows({sql::kExportAnnualRows, topLevel}, annual) >= 0 &&
                  WriteExportRows({sql::kExportMonthlyRows, topLevel}, monthly) >= 0;
    }
    return rt::ExClose() != 0 && written;
}

void StampExport() {
    uint16_t today = maltorn::s_GetSrvDateTime_(0);
    MeroFD date = DataField("pCurrDate", &today, kTypeDate);
    obligations::NamedQuery(sql::kStampEstimateExport, {&date, &g_prmKshYear}, std::initializer_list<MeroFD*>{})
        .Run(0, 0);
}

int Finished() {
    rt::XMessBoxStr(InLanguage(kDoneTitle), InLanguage(kDoneText), 0, 0);
    return 1;
}

int Failed() {
    rt::XMessBoxStr(InLanguage(kFailedTitle), InLanguage(kFailedText), 0, 0);
    return 0;
}

}  // namespace

int ExportEstimates(ExportParameterForm parameterForm) {
    rt::EnvLinkScope link;
    g_values.myNetCd = KshGetNetCdByCdSteAndYear_(Site(), g_values.year, 1);
    char folder[TextBytes(kFolderChars)] = "";
    if (s_File_Select_(folder, 0, kFolderChars, 1, kFolderDialog) == 0) return Finished();
    if (rt::ExLoadLayout(kLayout) == 0) return 0;
    if (parameterForm(false) != kConfirmed) return 0;
    const std::string file = FileName(folder);
    if (rt::ExSetFile(file.c_str()) == 0 || rt::ExCreate(0) == 0) return Failed();
    const int32_t topLevel = g_values.last == kApprovedOwnRows ? GetKshOrgTopLevel() : g_values.myNetCd;
    // A file that could not be written whole is no export: it goes, and nothing is stamped.
    if (!WriteRows(topLevel)) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return Failed();
    }
    StampExport();
    return Finished();
}

}  // namespace velta::estimates
