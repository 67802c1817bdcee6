#include "table_store.h"

#include <sqlext.h>

#include <cstdio>
#include <vector>

#include "boxes.h"
#include "connect_params.h"
#include "long_operation.h"
#include "odbc_stmt.h"
#include "paths.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "row_copy.h"
#include "server_names.h"
#include "server_tables.h"
#include "table_file.h"
#include "text_case.h"
#include "velta/module.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr size_t kMaxTableName = 260;
constexpr int kWhole = 100;

enum class Stored { Whole, Skipped, Cut, NotCreated, Cancelled };

// A failure of the table: the text with the native code, titled with the table's name.
void TellCode(const char* format, int code, const std::string& table) {
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(code));
    ShowBox(text, table, kBoxIconError);
}

int64_t RowCount(SQLHDBC server, const std::string& from) {
    OdbcStmt count;
    int32_t rows = 0;
    if (SQL_SUCCEEDED(count.Alloc(server)) && SQL_SUCCEEDED(count.ExecDirect("SELECT COUNT(*) FROM " + from)) &&
        SQL_SUCCEEDED(count.Fetch()) && count.ReadInteger(1, rows))
        return rows;
    return 0;
}

Stored StoreTable(SQLHDBC server, const std::string& table, const std::filesystem::path& path) {
    const ServerNames name(server);
    // A name the texts cannot quote is refused before the server is asked.
    const std::string from = name(table);
    if (from.empty()) {
        TellCode("Ошибка открытия таблицы %08x", 0, table);
        return Stored::Skipped;
    }
    const std::optional<TableShape> shape = DescribeServerTable(server, table);
    if (!shape) return Stored::Skipped;
    std::string columns;
    for (const ColumnDescription& column : shape->columns) {
        const std::string quoted = name(column.name);
        if (quoted.empty()) return Stored::Skipped;
        columns += (columns.empty() ? "" : ", ") + quoted;
    }
    const int64_t records = RowCount(server, from);
    OdbcStmt source;
    if (!SQL_SUCCEEDED(source.Alloc(server)) ||
        !SQL_SUCCEEDED(source.ExecDirect("SELECT " + columns + " FROM " + from))) {
        TellCode("Ошибка открытия таблицы %08x", source.NativeError(), table);
        return Stored::Skipped;
    }
    TableFile file;
    int error = 0;
    OdbcStmt insert;
    if (!file.Create(path, *shape, error) || !SQL_SUCCEEDED(insert.Alloc(file.Handle())) ||
        !SQL_SUCCEEDED(insert.Prepare(file.InsertText()))) {
        TellCode("Ошибка создания таблицы %08x", error != 0 ? error : insert.NativeError(), table);
        file.Discard();
        return Stored::NotCreated;
    }
    RowCopier row(shape->columns);
    TableProgress progress(table, records);
    for (int64_t done = 0; SQL_SUCCEEDED(source.Fetch()); ++done) {
        if (!Gate().MayGoOn()) {
            file.Discard();
            return Stored::Cancelled;
        }
        progress.BeforeRecord(done);
        if (!row.Read(source.Handle())) {
            TellCode("%08x", source.NativeError(), table);
            file.Discard();
            return Stored::Cut;
        }
        if (!row.Bind(insert.Handle()) || !SQL_SUCCEEDED(insert.Execute())) {
            TellCode("%08x", insert.NativeError(), table);
            file.Discard();
            return Stored::Cut;
        }
    }
    if (!file.Commit()) {
        TellCode("%08x", NativeError(SQL_HANDLE_DBC, file.Handle()), table);
        file.Discard();
        return Stored::Cut;
    }
    return Stored::Whole;
}

}  // namespace

int StoreCatalogueTables(const std::string& dataPath, const std::string& folder, const std::string& filter) {
    auto* server = static_cast<SQLHDBC>(CatalogueConnection(dataPath));
    const std::string dataSource = "DSQ=" + dataPath;
    int total = 0;
    if (rt::g_meroDB->TableCount(dataSource.c_str(), &total) != 0) total = 0;
    StartProgressBar(kOverallBar);
    MoveProgressBar(kOverallBar, 0);
    // The listing is taken whole first: the copies run statements on the same connection.
    std::vector<std::pair<std::string, std::string>> tables;  // name and file
    char name[kMaxTableName] = {};
    char file[kMaxTableName] = {};
    for (int found = rt::g_meroDB->FirstTable(dataSource.c_str(), name, sizeof name, file, sizeof file); found == 0;
         found = rt::g_meroDB->NextTable(dataSource.c_str(), name, sizeof name, file, sizeof file))
        if (file[0] != '\0' && (filter.empty() || SameText(name, filter))) tables.emplace_back(name, file);
    if (server == nullptr) return tables.empty() ? kDone : kMissingOrNotCreated;
    bool failed = false;
    int begun = 0;
    for (const auto& [table, fileName] : tables) {
        if (!Gate().MayGoOn()) return kCancelled;
        ShowProgressText(kCurrentText, table);
        MoveProgressBar(kTableBar, 0);
        MoveProgressBar(kOverallBar, total > 0 ? begun * kWhole / total : 0);
        ++begun;
        StartProgressBar(kTableBar);
        switch (StoreTable(server, table, ResolvePath(folder + "\\" + fileName + ".dt"))) {
            case Stored::Whole:
                break;
            case Stored::Skipped:
            case Stored::Cut:
                failed = true;
                break;
            case Stored::NotCreated:
                return kMissingOrNotCreated;
            case Stored::Cancelled:
                return kCancelled;
        }
    }
    return failed ? kMissingOrNotCreated : kDone;
}

void StoreWorker() {
    if (!WaitForStart()) return;
    const WorkingState& state = State();
    EndProgress(StoreCatalogueTables(state.dataPath, state.storeFolder, state.storeTableFilter));
}

}  // namespace velta::penrook
