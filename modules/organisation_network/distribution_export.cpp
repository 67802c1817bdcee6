/*
 * Writes the marked distributions to DBF files. A run picks a folder, copies the marked record
 * numbers, collects the rows of each distribution in memory, sorts them by account, writes them
 * out and last stamps the distributions with the export date. The global records g_vdd and g_file
 * carry each row twice: the statement fills them on reading, and they are filled again from the
 * kept copy before the layout writer writes a record. The stamp must stay behind the writing, so
 * that a distribution counts as exported after its file is complete.
 */
#include "distribution_export.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bilingual.h"
#include "distribution_exchange.h"
#include "distribution_vdd_record.h"
#include "estimate_tables.h"
#include "lookups.h"
#include "named_query.h"
#include "network_files_io.h"
#include "network_files_record.h"
#include "network_grids.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_values.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int kChooseDirectory = 1;
constexpr int kDirectoryText = 9738;
constexpr uint8_t kAnsiCodePage = 2;
constexpr uint8_t kRussian = 1;
constexpr int8_t kShowsKdb = 1;
constexpr const char* kFileFailure = "Не удалось создать DBF файл";

// The result columns of the export statement, in its order.
constexpr const char* kColumns[] = {
    "IMPORG_NRGL", "IMPORG_DAGL",  "IMPORG_NLSA", "IMPORG_BUDGET", "IMPORG_KVK",  "IMPORG_KVKD", "IMPORG_DK",
    "IMPORG_KOBL", "IMPORG_KRAJ",  "IMPORG_KSEL", "IMPORG_KTER",   "IMPORG_NOB",  "IMPORG_NRA",  "IMPORG_KOKPO",
    "IMPORG_KPOL", "IMPORG_POLUT", "IMPORG_NAZB", "IMPORG_MFO",    "IMPORG_NLSK", "IMPORG_KEKV", "IMPORG_KEKVD",
    "IMPORG_KFK",  "IMPORG_KFKD",  "IMPORG_KPK",  "IMPORG_S0",     "IMPORG_S1",   "IMPORG_S2",   "IMPORG_NAZ",
    "IMPORG_FN",   "IMPORG_PON",   "IMPORG_FB",   "IMPORG_POB",    "IMPORG_RIV",  "IMPORG_SK",   "IMPORG_KOD",
    "IMPORG_UDK",  "IMPORG_VDK"};

// One record of the file as the statement gave it.
struct ExportRow {
    // Both members are copies of the global records, since the next row read overwrites those.
    VddRecord vdd;
    NetworkFileRecord file;
};

void Finished() { rt::XMessBoxStr("Сообщение", "%s", 0, 0, "Экспорт завершен"); }

std::vector<int32_t> MarkedDistributions() {
    static rt::Proxy<decl::quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<decl::quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    std::vector<int32_t> marked;
    int32_t record = 0;
    // A zero return ends the walk, and the value in `record` is then not taken.
    for (uint8_t more = s_GetFirstMarkRcd_(kMarkedDistributions, &record); more != 0;
         more = s_GetNextMarkRcd_(kMarkedDistributions, &record))
        marked.push_back(record);
    return marked;
}

// A statement that fails or finds no row counts as "no", so ReadRows then uses the plain form of
// its statement.
bool ShowsKdb(int32_t distribution) {
    int8_t shows = 0;
    MeroFD param = DataField("Distr_Rcd", &distribution, kTypeInt32);
    MeroFD result = DataField("pKshKDB", &shows, obligations::kInt8);
    NamedQuery query(sql::kEstimateShowsKdb, {&param}, {&result});
    return query.Run() && query.Next() && shows == kShowsKdb;
}

// The distribution's records appended to `rows`; false when the statement fails.
bool ReadRows(int32_t distribution, std::vector<ExportRow>& rows) {
    // The parameters are bound by address, so these locals must live until the query has run.
    int32_t site = static_cast<int32_t>(CurrentInfo().site);
    uint16_t noDate = 0;
    MeroFD params[] = {DataField("Distr_Rcd", &distribution, kTypeInt32), DataField("pCdSte", &site, kTypeInt32),
                       DataField("dtEndFrm", &noDate, kTypeDate),
                       DataField("psKshExpSwich2", &g_window.levelRule, obligations::kByte),
                       DataField("psKshExpSwich3", &g_window.districtName, obligations::kByte)};
    const sql::ServerForms& forms = ShowsKdb(distribution) ? sql::kVddRowsByKdb : sql::kVddRows;
    NamedQuery query(sql::ForServer(forms, CurrentInfo().serverType),
                     {&params[0], &params[1], &params[2], &params[3], &params[4], WindowField("sKshExpBnkK"),
                      WindowField("prmSprSign")},
                     {});
    // Results are bound by position, so the order of kColumns has to match the statement's column
    // list. A name added in one place and not the other would shift the values that follow.
    for (const char* name : kColumns) query.Results().Add(VddField(name));
    if (!query.Run()) return false;
    while (query.Next()) rows.push_back({g_vdd, g_file});
    return true;
}

// The number for the file name: the own net code when isUser is 0, else the top-level net code
// looked up for the site and the year in which the chosen period begins.
int32_t FileNumber() {
    if (estimates::g_detStt.isUser == 0) return g_window.myNetCode;
    const auto year = static_cast<int16_t>(XYear(g_window.periodFirst));
    return KshGetNetCdByCdSteAndYearTopLevel(static_cast<int32_t>(CurrentInfo().site), year, 1);
}

// Trims a local copy of at most 255 characters, so the row's own text stays as it was read.
std::string Trimmed(const char* text) {
    char copy[TextBytes(255)];
    rt::XStrCopy(copy, text, 255);
    return rt::XStrTrim(copy);
}

// The records into one file, or with the Windows code page into a file per fund manager's
// account; false when a folder or a file cannot be made or written whole (each says so).
bool WriteFiles(const char* chosen, const std::vector<ExportRow>& rows) {
    const bool ansi = g_window.codePage == kAnsiCodePage;
    const char* layout = ansi ? "QZSYS:EXT\\KSH\\VDD_ANSI.EXT" : "QZSYS:EXT\\KSH\\VDD_OEM.EXT";
    char name[32] = "VDD";
    // The number is padded to five digits: 42 gives VDD_00042. Each account's file has this same
    // name, and the folder tells them apart.
    if (ansi) std::snprintf(name, sizeof name, "VDD_%05lu", static_cast<unsigned long>(FileNumber()));
    std::optional<LayoutWriter> writer;
    writer.emplace(layout, DbfInDirectory(chosen, name).text);
    if (!writer->Ready(kFileFailure)) return false;
    CIndic indicator("Экспорт в DBF ...", static_cast<int32_t>(rows.size()));
    // Empty until the first row, which differs from an empty account. A first row without an
    // account therefore still goes through the change of file below.
    std::optional<std::string> account;
    int32_t written = 0;
    for (const ExportRow& row : rows) {
        // A change of account closes one file and opens the next. This relies on rows sorted by
        // account: for the order A, B, A the file of A would be opened a second time.
        if (ansi && account != Trimmed(row.vdd.nlsa)) {
            // The old file is finished and checked before its writer is dropped, so an incomplete
            // file stops the run here.
            if (!writer->Finish()) return false;
            writer.reset();
            account = Trimmed(row.vdd.nlsa);
            std::string folder;
            if (!KshDistrAccountFolder(chosen, *account, folder)) return false;
            writer.emplace(layout, DbfInDirectory(folder.c_str(), name).text);
            if (!writer->Ready(kFileFailure)) return false;
        }
        // The writer takes no row as an argument. The record to write has to be in the global
        // records first.
        g_vdd = row.vdd;
        g_file = row.file;
        if (!writer->Write()) {
            rt::XMessBoxStr("Ошибка", "%s", 0, 0, kFileFailure);
            return false;
        }
        CIndic::Redraw(++written);
    }
    CIndic::Close();
    return writer->Finish();
}

// Each exported distribution gets the server date as its last export, all in one transaction;
// false when that is not stored.
bool StampExported(const std::vector<int32_t>& distributions) {
    uint16_t today = maltorn::s_GetSrvDateTime_(0);
    // Bound once by address below; the loop changes its value, and each run of the statement then
    // stamps another distribution.
    int32_t distribution = 0;
    MeroFD date = DataField("pCurrDate", &today, kTypeDate);
    MeroFD record = DataField("Distr_Rcd", &distribution, kTypeInt32);
    rt::TableTransaction transaction(&g_kshDistrTable);
    bool stamped = transaction.IsOpen();
    for (const int32_t exported : distributions) {
        distribution = exported;
        // After the first failure no further statement runs, and the transaction is not committed.
        stamped = stamped && NamedQuery(sql::kStampDistrExport, {&date, &record}, {}).Run(0, 0);
    }
    return stamped && transaction.Commit() == 1;
}

}  // namespace

int KshDistrExportVdd() {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    rt::EnvLinkScope link;
    FilePath chosen;
    if (!ChooseFile(chosen, kChooseDirectory, kDirectoryText)) {
        Finished();
        return 1;
    }
    // This copy outlives the marks, which are cleared before the stamp needs the record numbers.
    const std::vector<int32_t> marked = MarkedDistributions();
    if (marked.empty()) {
        const bool russian = CurrentInfo().language == kRussian;
        rt::XMessBoxStr(
            russian ? "Сообщение" : "Повідомлення", "%s", 0, 0,
            russian ? "Для экспорта необходимо отметить записи." : "Для експорту необхідно відмітити записи.");
        return 1;
    }
    std::vector<ExportRow> rows;
    for (const int32_t distribution : marked)
        if (!ReadRows(distribution, rows)) return 0;
    // Reached after the rows of all marked distributions are read; a failed read returns earlier
    // and leaves the marks in place.
    s_ClearMarks_(kMarkedDistributions);
    // Files go one fund manager's account after another.
    std::stable_sort(rows.begin(), rows.end(), [](const ExportRow& left, const ExportRow& right) {
        // Compares the account text up to its terminator. The sort is stable, so accounts B, A, B
        // become A, B, B with the two B rows still in the order they were read.
        return std::string_view(left.vdd.nlsa) < std::string_view(right.vdd.nlsa);
    });
    if (!WriteFiles(chosen.text, rows)) return 0;
    // The files are whole; a stamp that is not stored is told, and no success is.
    if (!StampExported(marked)) {
        obligations::TellNotSaved();
        return 0;
    }
    Finished();
    return 1;
}

}  // namespace velta::network
