#include "table_load.h"

#include <sqlext.h>

#include <cstdio>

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
#include "write_transaction.h"

namespace velta::penrook {

namespace {

constexpr int kWhole = 100;
// The platform environment's variable that a load of table files sets to 0 first.
constexpr uint32_t kTableLoadVariable = 20;

enum class Loaded { Whole, Failed, Cancelled };

Loaded NotCreated() {
    ShowBox("Ошибка создания таблицы", "Ошибка", kBoxIconError);
    return Loaded::Failed;
}

// A row not copied: the native code as "%08x" titled with the file's name.
Loaded RowRefused(int code, const std::string& fileName) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(code));
    ShowBox(text, fileName, kBoxIconError);
    return Loaded::Failed;
}

Loaded LoadFile(SQLHDBC server, const std::filesystem::path& path) {
    TableFile file;
    TableShape shape;
    if (!file.Open(path, shape)) return NotCreated();
    const ServerNames name(server);
    const std::string table = name(shape.name);
    const std::string bytesType = ServerBytesType(server);
    std::string columns;
    std::string marks;
    for (const ColumnDescription& column : shape.columns) {
        const std::string quoted = name(column.name);
        if (quoted.empty() || table.empty()) return NotCreated();
        columns += (columns.empty() ? "" : ", ") + quoted + " " + ServerType(column, bytesType);
        marks += marks.empty() ? "?" : ", ?";
    }
    OdbcStmt count;
    int32_t records = 0;
    if (!SQL_SUCCEEDED(count.Alloc(file.Handle())) ||
        !SQL_SUCCEEDED(count.ExecDirect("SELECT COUNT(*) FROM velta_rows")) || !SQL_SUCCEEDED(count.Fetch()) ||
        !count.ReadInteger(1, records))
        return NotCreated();
    WriteTransaction transaction(server);
    OdbcStmt create;
    OdbcStmt insert;
    OdbcStmt source;
    if (!transaction.started() || !SQL_SUCCEEDED(create.Alloc(server)) ||
        !SQL_SUCCEEDED(create.ExecDirect("CREATE TABLE " + table + " (" + columns + ")")) ||
        !SQL_SUCCEEDED(insert.Alloc(server)) ||
        !SQL_SUCCEEDED(insert.Prepare("INSERT INTO " + table + " VALUES (" + marks + ")")) ||
        !SQL_SUCCEEDED(source.Alloc(file.Handle())) || !SQL_SUCCEEDED(source.ExecDirect(file.SelectText())))
        return NotCreated();
    const std::string fileName = path.filename().string();
    RowCopier row(shape.columns);
    TableProgress progress(fileName, records);
    for (int64_t done = 0; SQL_SUCCEEDED(source.Fetch()); ++done) {
        if (!Gate().MayGoOn()) return Loaded::Cancelled;
        progress.BeforeRecord(done);
        if (!row.Read(source.Handle())) return RowRefused(source.NativeError(), fileName);
        if (!row.Bind(insert.Handle()) || !SQL_SUCCEEDED(insert.Execute()))
            return RowRefused(insert.NativeError(), fileName);
    }
    if (!transaction.Commit()) return RowRefused(NativeError(SQL_HANDLE_DBC, server), fileName);
    return Loaded::Whole;
}

}  // namespace

int LoadTableFiles(const std::string& dataPath, const std::string& folder, const std::string& filter) {
    Variant zero{};
    zero.type = kVariantInteger;
    rt::g_meroEnv->SetVariable(kTableLoadVariable, &zero);
    const std::vector<std::filesystem::path> files = MatchFiles(folder + "\\*.dt");
    const int total = files.empty() ? 1 : static_cast<int>(files.size());
    StartProgressBar(kOverallBar);
    MoveProgressBar(kOverallBar, 0);
    auto* server = static_cast<SQLHDBC>(CatalogueConnection(dataPath));
    int begun = 0;
    for (const std::filesystem::path& path : files) {
        if (!Gate().MayGoOn()) return kCancelled;
        const std::string fileName = path.filename().string();
        ShowProgressText(kCurrentText, fileName);
        MoveProgressBar(kTableBar, 0);
        MoveProgressBar(kOverallBar, begun * kWhole / total);
        ++begun;
        if (!filter.empty() && !SameText(fileName, filter)) continue;
        if (server == nullptr) return kMissingOrNotCreated;
        StartProgressBar(kTableBar);
        switch (LoadFile(server, path)) {
            case Loaded::Whole:
                break;
            case Loaded::Failed:
                return kMissingOrNotCreated;
            case Loaded::Cancelled:
                return kCancelled;
        }
    }
    return kDone;
}

void LoadWorker() {
    if (!WaitForStart()) return;
    const WorkingState& state = State();
    EndProgress(LoadTableFiles(state.dataPath, state.loadFolder, state.loadFileFilter));
}

}  // namespace velta::penrook
