/*
 * Exports the lines of the marked change certificates to a DBF file. The user picks a folder and
 * confirms the parameter form, then the layout is loaded, the file created, and one detailed query
 * or an annual and a monthly one are written through WriteExportRows with rules built here. The
 * export date is stamped only after the file has closed whole, and the marks are dropped after the
 * stamp. Parameters and the current row travel in the globals g_exportParameters, g_exportRecord
 * and g_values, which the row rules read while a query runs.
 */
#include "export_changes.h"

#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "bilingual.h"
#include "export_fields.h"
#include "export_rows.h"
#include "export_run.h"
#include "export_statements.h"
#include "import_parameters_form.h"
#include "import_run.h"
#include "module_fields.h"
#include "settings.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/query.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;

constexpr const char* kSiteLayout = "QZSYS:EXT\\KSH\\ZMINV0.EXT";
constexpr const char* kLayout = "QZSYS:EXT\\KSH\\ZMINV.EXT";
constexpr MessageCode kNothingMarked{1967382, 1};
constexpr uint8_t kMainCertificates = 1;

constexpr Bilingual kFailedTitle = {"Ошибка", "Помилка"};
constexpr Bilingual kFailedText = {"Не удалось создать файл ZMINV.DBF", "Не вдалося створити файл ZMINV.DBF"};
constexpr Bilingual kDoneTitle = {"Сообщение", "Повідомлення"};
constexpr Bilingual kDoneText = {"Экспорт завершен", "Експорт завершено"};

// Certificate types 0 and 2 give ZMINV for fund kind 0 and ZMINK for the other kinds. Type 1 gives
// ZMGLV with fund kind 0 and ZMGLK otherwise; a type above 2 gives ZMGLK whatever the fund kind.
const char* FilePrefix() {
    const bool allocations = g_exportParameters.fundKind == 0;
    const uint8_t type = g_exportParameters.sprType;
    if (type == 0 || type == 2) return allocations ? "ZMINV" : "ZMINK";
    return allocations && type == kMainCertificates ? "ZMGLV" : "ZMGLK";
}

// The sums a query reads, as ranges of ExportSum; the derived ones follow from them.
using SumRange = std::pair<int, int>;
// Both ends of a range are included. These are indexes 0 to 1, 3 to 6 and 8 to 11; the gaps at 2,
// 7 and 12 are the derived sums, which are not yet computed when a row is tested.
constexpr SumRange kYearSums[] = {{kSumGeneral, kSumSpecial}, {kSumS101, kSumOther - 1}, {kSumS201, kSumRest - 1}};
// Indexes 13 to 25: the plan sum and the twelve months after it.
constexpr SumRange kPlanSums = {kSumPlan, kExportSums - 1};

// Stops at the first nonzero sum. Sums are tested one by one and not added up, so +500 and -500 in
// two fields still count as a row with content.
bool AllZero(std::span<const SumRange> ranges) {
    for (const auto& [first, last] : ranges)
        for (int sum = first; sum <= last; ++sum)
            if (ExportSumValue(sum) != 0) return false;
    return true;
}

bool CarriesYearSums() { return !AllZero(kYearSums); }

// Rows of the site's own net code only, when only approved own rows are asked for below the top.
bool OwnRow(int32_t topLevel) {
    // The net code is compared only when g_values.last is kApprovedOwnRows and the site is not
    // itself the top level; otherwise each row passes.
    return g_values.last != kApprovedOwnRows || g_values.myNetCd == topLevel ||
           g_exportRecord.netCode == g_values.myNetCd;
}

// The register number, certificate number and date the user set replace the certificates'.
void ReplaceCertificate() {
    const ExportParameters& p = g_exportParameters;
    ExportRecord& row = g_exportRecord;
    if (p.newRegister != 0) row.registerNumber = p.newRegister;
    // Zero or an empty text means "keep the certificate's own value". The copy takes the whole
    // buffer, so both members must keep the same TextBytes size.
    if (p.newNumber[0] != '\0') std::memcpy(row.number, p.newNumber, sizeof row.number);
    if (p.newDate != 0) row.date = p.newDate;
}

// The query as it runs: with DetStt_IsUserTop only over the rows of the site's own organisation, in
// the server's form.
const obligations::Statement& ChangeQuery(const obligations::Statement& all, const sql::OwnOrganisationStatements& own,
                                          int32_t site) {
    if (g_exportParameters.siteOnly == 0) return all;
    // Without a site code the query can't be bound to one site, so the anySite text is used
    // instead.
    return ForServer(site != 0 ? own.site : own.anySite);
}

// Writes every query's rows; false when a write failed.
bool WriteRows(int32_t topLevel, int32_t station, int32_t site) {
    auto write = [&](const obligations::Statement& all, const sql::OwnOrganisationStatements& own,
                     const RowRules& rules) {
        // Zero rows written is a success here; only the -1 of a failed write makes the result
        // false.
        return WriteExportRows({ChangeQuery(all, own, site), topLevel, station, site}, rules) >= 0;
    };
    const bool withS204 = g_exportParameters.topNumbered != 0;
    // The annual and monthly rules below are copies of this one, so a change here reaches them
    // too, except for the members they replace.
    const RowRules detailed = {.derivedSums = true,
                               .withS204 = withS204,
                               .negate = false,
                               .keep = [topLevel] { return OwnRow(topLevel) && g_exportRecord.checksum != 0; },
                               .fill = ReplaceCertificate};
    if (ReadDetailKind() != 0) return write(sql::kChangeRows, sql::kOwnChangeRows, detailed);
    RowRules annual = detailed;
    annual.keep = [topLevel] { return OwnRow(topLevel) && CarriesYearSums(); };
    RowRules monthly = detailed;
    // Monthly rows get zeros in the three derived sums, as the annual rows of the same file carry
    // them.
    monthly.derivedSums = false;
    monthly.keep = [topLevel] { return OwnRow(topLevel) && (CarriesYearSums() || !AllZero({&kPlanSums, 1})); };
    // A failed annual write skips the monthly query; the caller then discards the file.
    return write(sql::kChangeAnnualRows, sql::kOwnChangeAnnualRows, annual) &&
           write(sql::kChangeMonthlyRows, sql::kOwnChangeMonthlyRows, monthly);
}

int Failed() {
    rt::XMessBoxStr(InLanguage(kFailedTitle), InLanguage(kFailedText), 0, 0);
    return 0;
}

}  // namespace

int ExportChanges(ExportParameterForm parameterForm) {
    static rt::Proxy<decl::quentar::s_SizeMarker_> s_SizeMarker_;
    rt::EnvLinkScope link;
    ReadSiteNetCode();
    std::string folder;
    if (!ChooseExportFolder(folder)) return 1;
    // The parameters outlive one export, so the top-level numbering is cleared before the form can
    // set it again.
    g_exportParameters.topNumbered = 0;
    if (parameterForm(true) != kExportConfirmed) {
        DropExportMarks();
        return 0;
    }
    // The layout depends on topNumbered, so it can only be chosen after the form has ended.
    if (rt::ExLoadLayout(g_exportParameters.topNumbered != 0 ? kSiteLayout : kLayout) == 0) return 0;
    if (s_SizeMarker_(kExportMarks, 2) == 0) {
        maltorn::s_MessBox_(kNothingMarked);
        return 0;
    }
    const auto station = static_cast<int32_t>(rt::XGetStation());
    const std::string file = ExportFileName(folder, FilePrefix());
    if (rt::ExSetFile(file.c_str()) == 0 || rt::ExCreate(0) == 0) return Failed();
    // A file that could not be written whole is no export: it goes, and nothing is stamped.
    if (!CloseExportFile(file, WriteRows(ExportTopLevel(), station, ExportSite()))) return Failed();
    // When the stamp fails the marks stay, so the same certificates are still marked for another
    // run.
    if (!StampExport(sql::kStampChangeExport)) return 0;
    DropExportMarks();
    rt::XMessBoxStr(InLanguage(kDoneTitle), InLanguage(kDoneText), 0, 0);
    return 1;
}

}  // namespace velta::estimates
