/*
 * Walks the tables of the data source with FirstTable and NextTable and drops those that have a
 * file name. The worker waits for the dialog, connects from the DSN file and looks for Cancel
 * before each drop. A refused drop gets a box and the walk goes on, so the result is settled only
 * at the end.
 */
#include "table_drop.h"

#include <cstdio>
#include <string>

#include "boxes.h"
#include "catalogue_connection.h"
#include "long_operation.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "velta/module.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr size_t kMaxTableName = 260;
constexpr int kWhole = 100;

}  // namespace

void DropCatalogueTables() {
    if (!WaitForStart()) return;
    const WorkingState& state = State();
    if (int connected = ConnectFromDsnFile(ProgressDialog(), state.dsnFilePath, state.dataPath); connected != kDone)
        return EndProgress(connected);
    const std::string dataSource = "DSQ=" + state.dataPath;
    int total = 0;
    // Without a count the overall bar stays at 0 and the drops still go on.
    if (rt::g_meroDB->TableCount(dataSource.c_str(), &total) != 0) total = 0;
    StartProgressBar(kOverallBar);
    MoveProgressBar(kOverallBar, 0);
    char name[kMaxTableName] = {};
    char file[kMaxTableName] = {};
    int dropped = 0;
    bool failed = false;
    for (int found = rt::g_meroDB->FirstTable(dataSource.c_str(), name, sizeof name, file, sizeof file); found == 0;
         found = rt::g_meroDB->NextTable(dataSource.c_str(), name, sizeof name, file, sizeof file)) {
        if (file[0] == '\0') continue;
        if (!Gate().MayGoOn()) return EndProgress(kCancelled);
        ShowProgressText(kCurrentText, name);
        if (const int answer = rt::g_meroDB->DropTable(dataSource.c_str(), name, 0); answer != 0) {
            char text[64];
            std::snprintf(text, sizeof text, "Ошибка удаления таблицы %08x", static_cast<unsigned>(answer));
            ShowBox(text, name, kBoxIconError);
            failed = true;
        }
        // Counts the tables tried, refused ones included, so the bar keeps moving: the third of 12
        // gives 3 * 100 / 12 = 25.
        ++dropped;
        MoveProgressBar(kTableBar, kWhole);
        MoveProgressBar(kOverallBar, total > 0 ? dropped * kWhole / total : 0);
    }
    EndProgress(failed ? kMissingOrNotCreated : kDone);
}

}  // namespace velta::penrook
