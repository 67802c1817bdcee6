/*
 * Exports the year's estimates to a DBF file. After the folder, the layout and the parameter form,
 * the rows of one detailed query, or of an annual and a monthly one, pass through WriteExportRows
 * into the open file. The file is closed before the export date is stamped, so a failed write
 * leaves the documents unstamped.
 */
#include "export_estimates.h"

#include <string>

#include "bilingual.h"
#include "export_fields.h"
#include "export_rows.h"
#include "export_run.h"
#include "export_statements.h"
#include "settings.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/module.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;

constexpr const char* kLayout = "QZSYS:EXT\\KSH\\ZVDB.EXT";

constexpr Bilingual kFailedTitle = {"Ошибка!", "Помилка!"};
constexpr Bilingual kFailedText = {"Не удалось создать файл ZVDB.DBF", "Не вдалося створити файл ZVDB.DBF"};
constexpr Bilingual kDoneTitle = {"Сообщение", "Повідомлення"};
constexpr Bilingual kDoneText = {"Экспорт завершен!", "Експорт завершено!"};

// Tested on the sums as the query read them, before any derivation or negation. The monthly sums
// are not looked at: a row with a zero plan sum needs a general or special sum to be kept.
bool SomethingPlanned() {
    return ExportSumValue(kSumGeneral) != 0 || ExportSumValue(kSumSpecial) != 0 || ExportSumValue(kSumPlan) != 0;
}

// Writes every query's rows; false when a write failed.
bool WriteRows(int32_t topLevel) {
    const RowRules annual = {
        .derivedSums = true, .withS204 = true, .negate = g_exportParameters.negate != 0, .keep = SomethingPlanned};
    RowRules monthly = annual;
    // The annual rows carry the derived sums; in the monthly ones they are written as zero.
    monthly.derivedSums = false;
    if (ReadDetailKind() != 0) return WriteExportRows({sql::kExportRows, topLevel}, annual) >= 0;
    // Both queries append to the same file, annual rows first, and a failed annual write skips the
    // monthly query.
    return WriteExportRows({sql::kExportAnnualRows, topLevel}, annual) >= 0 &&
           WriteExportRows({sql::kExportMonthlyRows, topLevel}, monthly) >= 0;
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
    ReadSiteNetCode();
    std::string folder;
    if (!ChooseExportFolder(folder)) return Finished();
    if (rt::ExLoadLayout(kLayout) == 0) return 0;
    if (parameterForm(false) != kExportConfirmed) return 0;
    const std::string file = ExportFileName(folder, g_exportParameters.fundKind == 0 ? "ZVDB" : "ZKDB");
    if (rt::ExSetFile(file.c_str()) == 0 || rt::ExCreate(0) == 0) return Failed();
    // A file that could not be written whole is no export: it goes, and nothing is stamped.
    if (!CloseExportFile(file, WriteRows(ExportTopLevel()))) return Failed();
    return StampExport(sql::kStampEstimateExport) ? Finished() : 0;
}

}  // namespace velta::estimates
