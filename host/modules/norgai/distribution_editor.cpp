/*
 * Stands in for a user who edits a distribution. Every run consumes one queued edit, first records
 * what the temporary table holds, and then, unless it is read-only, replaces those rows with the
 * edit's. Queue and recorded rows are global, so registering the procedure clears both.
 */
#include "distribution_editor.h"

#include <deque>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/norgai.h"

namespace velta::host {

namespace {

struct DistributionEdit {
    int answer;
    std::vector<std::pair<int64_t, double>> rows;
};

// The edits queued for the host that runs; registering the procedure starts an empty queue.
std::deque<DistributionEdit> g_edits;
std::vector<std::pair<int64_t, double>> g_shown;

void RecordShown(storage::Connection& connection) {
    g_shown.clear();
    auto statement = connection.Prepare("SELECT FinAnl_RcdAnl, FinAnl_Sm FROM temp.TFinAnl ORDER BY 1");
    while (statement.Step()) {
        const storage::SqlValue sum = statement.Column(1);
        // SQLite may hand back a sum as a real or as an integer, so both are tried: a stored
        // integer 150 becomes 150.0. Any other value, null included, counts as 0.
        const double* real = std::get_if<double>(&sum);
        const int64_t* whole = std::get_if<int64_t>(&sum);
        g_shown.emplace_back(statement.ColumnInt(0),
                             real != nullptr ? *real : (whole != nullptr ? static_cast<double>(*whole) : 0));
    }
}

int EditDistribution(uint8_t readOnly, int16_t, MeroFD*, int, int16_t, uint16_t) {
    // Returns before the table is read, so the rows recorded by an earlier run stay as they were.
    if (g_edits.empty()) return 0;
    const DistributionEdit edit = g_edits.front();
    // Taken off before the store is touched, so a read-only or failed run uses up its edit too.
    g_edits.pop_front();
    Host& host = *Host::Current();
    try {
        storage::Connection& connection = host.tables().Catalogue().WorkConnection();
        RecordShown(connection);
        // A read-only run answers 0 whatever answer was queued.
        if (readOnly != 0) return 0;
        // The rows are replaced whatever the edit's answer is, so an edit queued with answer 0
        // still changes the table.
        connection.Execute("DELETE FROM temp.TFinAnl");
        for (const auto& [card, sum] : edit.rows)
            connection.Prepare("INSERT INTO temp.TFinAnl (FinAnl_RcdAnl, FinAnl_Sm) VALUES (?, ?)")
                .Bind(1, card)
                .Bind(2, sum)
                .Run();
        return edit.answer;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("NORGAI f_FinAnlSm_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterDistributionEditor(Host& host) {
    g_edits.clear();
    g_shown.clear();
    host.linker().HostModule("NORGAI").Add<decl::norgai::f_FinAnlSm_, &EditDistribution>();
}

void QueueDistributionEdit(int answer, std::vector<std::pair<int64_t, double>> rows) {
    g_edits.push_back({answer, std::move(rows)});
}

std::vector<std::pair<int64_t, double>> LastShownDistribution() { return g_shown; }

}  // namespace velta::host
