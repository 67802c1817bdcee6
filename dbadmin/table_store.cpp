/*
 * Copies the catalogue's tables, one at a time, each into a file of its own. The worker waits for
 * its start signal, takes the paths and filter from the shared working state, and passes the
 * result code to the progress dialog. The listing is gathered first, then each table gets two
 * descriptions, one read through a select and one pointed at the new file, and rows move between
 * them as raw buffers. The outcome of each table decides whether the loop goes on, remembers a
 * failure or stops.
 */
#include "table_store.h"

#include <cstdio>
#include <vector>

#include "boxes.h"
#include "long_operation.h"
#include "paths.h"
#include "platform_tables.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "velta/abi/ascii_case.h"
#include "velta/module.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr size_t kMaxTableName = 260;
constexpr int kWhole = 100;

// Skipped and Cut let the store go on with the next table, while NotCreated and Cancelled end it
// at once.
enum class Stored { Whole, Skipped, Cut, NotCreated, Cancelled };

// A failure of the table: the text with the native code, titled with the table's name.
void TellCode(const char* format, uint32_t code, const std::string& table) {
    char text[128];
    std::snprintf(text, sizeof text, format, code);
    ShowBox(text, table, kBoxIconError);
}

// The source's statement: its columns in order from the table upper-cased between double quotes.
std::string ReadText(const TableDescr& source, const std::string& table) {
    std::string text = "select ";
    // The field list ends with a null pointer. Columns A and B of table Doc give: select A,B from
    // "DOC".
    for (MeroFD* const* field = source.fields; *field != nullptr; ++field)
        text += std::string(field == source.fields ? "" : ",") + (*field)->name;
    // The conversion works in place, so it gets a copy and the caller's name keeps its case.
    std::string name = table;
    rt::g_meroFormat->ConvertText(name.data());
    return text + " from \"" + name + "\"";
}

// The data source of the folder that holds the source's table file.
std::string ReadSource(const TableDescr& source) {
    const std::string file = source.file != nullptr ? source.file : "";
    // A file "D:\Data\doc.dt" gives "DSQ=D:\Data;FASTREAD". Without a backslash rfind returns npos
    // and the whole text is kept.
    return "DSQ=" + file.substr(0, file.rfind('\\')) + ";FASTREAD";
}

Stored StoreTable(const std::string& dataPath, const std::string& table, const std::string& fileName,
                  const std::filesystem::path& path) {
    // A name the texts cannot quote is refused before the server is asked.
    if (table.find('"') != std::string::npos) {
        // No call has failed at this point, so the code shown is a plain 0 and not the last error.
        TellCode("Ошибка открытия таблицы %08x", 0, table);
        return Stored::Skipped;
    }
    const std::string tableFile = dataPath + "\\" + fileName + ".dt";
    const HeldBase source(DmBaseForTable(tableFile, table, 1));
    // A second description of the same table is needed because the next steps turn it to another
    // file, while the source must keep pointing at the catalogue's own.
    const HeldBase destination(DmBaseForTable(tableFile, table, 1));
    // A table the server no longer describes (its connection lost, a column of no known kind).
    if (!source || !destination) {
        TellCode("Ошибка открытия таблицы %08x", FmtLastError(), table);
        return Stored::Skipped;
    }
    BaseSetFile(destination.get(), path.string());
    XSetOption(destination.get(), kStorageTableFile);
    const HeldBase rows(XQueryDataSet(source.get(), "arc_read_qry"));
    // The steps run in this order and stop at the first that fails, so the code told below belongs
    // to that step. The source is opened before the destination is created, so a table that cannot
    // be read never gets as far as creating its file.
    if (!rows ||
        XSetSQL(rows.get(), ReadSource(*source.get()).c_str(), ReadText(*source.get(), table).c_str(), 0) == 0 ||
        XExecDataSet(rows.get(), 0, 0) == 0 || BaseOpen(source.get(), kOpenTransferSource) == 0) {
        TellCode("Ошибка открытия таблицы %08x", FmtLastError(), table);
        return Stored::Skipped;
    }
    if (BaseCreate(destination.get(), kCreateStoreDestination) == 0) {
        TellCode("Ошибка создания таблицы %08x", FmtLastError(), table);
        return Stored::NotCreated;
    }
    // The rows come from the statement; the opened source is asked only for the figure the
    // progress display works with.
    TableProgress progress(table, XNotEmpty(source.get()));
    IMeroBase_SetFlags(destination.get(), kStoreDestinationFlags);
    for (int64_t done = 0; XNext(rows.get()) != 0; ++done) {
        // Cancel is looked at before each row, and leaving here passes by the commit below.
        if (!Gate().MayGoOn()) return Stored::Cancelled;
        progress.BeforeRecord(done);
        XStepBack(destination.get());
        size_t length = 0;
        const void* row = DataSetRow(rows.get(), &length);
        // The row goes over as one block of bytes, which works only while the select lists the
        // columns in the order of the destination's fields. ReadText takes them from a description
        // made by the same call, so the two agree.
        if (BasePutRow(destination.get(), row, length) == 0 || XInsert(destination.get()) == 0) {
            TellCode("%08x", FmtLastError(), table);
            return Stored::Cut;
        }
    }
    // Rows that were all inserted still count as Cut when the commit fails.
    if (BaseCommit(destination.get()) == 0) {
        TellCode("%08x", FmtLastError(), table);
        return Stored::Cut;
    }
    return Stored::Whole;
}

}  // namespace

int StoreCatalogueTables(const std::string& dataPath, const std::string& folder, const std::string& filter) {
    const std::string dataSource = "DSQ=" + dataPath;
    int total = 0;
    // A count that cannot be had becomes 0, which only keeps the overall bar at 0 and does not
    // stop the copying.
    if (rt::g_meroDB->TableCount(dataSource.c_str(), &total) != 0) total = 0;
    StartProgressBar(kOverallBar);
    MoveProgressBar(kOverallBar, 0);
    // The listing is taken whole first: the copies run statements on the same connection.
    std::vector<std::pair<std::string, std::string>> tables;  // name and file
    char name[kMaxTableName] = {};
    char file[kMaxTableName] = {};
    for (int found = rt::g_meroDB->FirstTable(dataSource.c_str(), name, sizeof name, file, sizeof file); found == 0;
         found = rt::g_meroDB->NextTable(dataSource.c_str(), name, sizeof name, file, sizeof file))
        if (file[0] != '\0' && (filter.empty() || ascii::SameName(name, filter))) tables.emplace_back(name, file);
    bool failed = false;
    int begun = 0;
    for (const auto& [table, fileName] : tables) {
        if (!Gate().MayGoOn()) return kCancelled;
        ShowProgressText(kCurrentText, table);
        MoveProgressBar(kTableBar, 0);
        // The bar shows the tables begun before this one: the third of 8 gives 2 * 100 / 8 = 25.
        // The test for 0 guards the division.
        MoveProgressBar(kOverallBar, total > 0 ? begun * kWhole / total : 0);
        ++begun;
        StartProgressBar(kTableBar);
        switch (StoreTable(dataPath, table, fileName, ResolvePath(folder + "\\" + fileName + ".dt"))) {
            case Stored::Whole:
                break;
            case Stored::Skipped:
            case Stored::Cut:
                failed = true;
                break;
            case Stored::NotCreated:
                // The remaining tables are not tried once a file could not be made.
                return kMissingOrNotCreated;
            case Stored::Cancelled:
                return kCancelled;
        }
    }
    return failed ? kMissingOrNotCreated : kDone;
}

void StoreWorker() {
    // When the wait answers false the worker ends without reporting any result.
    if (!WaitForStart()) return;
    const WorkingState& state = State();
    EndProgress(StoreCatalogueTables(state.dataPath, state.storeFolder, state.storeTableFilter));
}

}  // namespace velta::penrook
