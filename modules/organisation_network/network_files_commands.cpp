/*
 * Carries out the file commands of the organisation page: it maps an event number to its import or
 * export and settles what the user sees afterwards. Imports are followed by a refresh of the
 * organisation grid, exports by a message picked from the returned number.
 */
#include "network_files_commands.h"

#include "network_files_changes.h"
#include "network_files_export.h"
#include "network_files_import.h"
#include "network_grids.h"
#include "organisation_page.h"
#include "velta/boxes.h"
#include "window_values.h"

namespace velta::network {

namespace {

enum Command : int {
    kImportInstitutions = 1300,
    kExportNetwork = 1400,
    kImportCorrections = 1500,
    kExportChanges = 1600,
    kExportChangeHistory = 1700,
};

struct Outcome {
    int result;
    const char* text;
};

// The export's message under its title for the result it answered; none for the others.
void Report(const char* title, int result, std::initializer_list<Outcome> outcomes) {
    // A result with no row shows nothing: a cancelled network export answers 0, for which its
    // table has no text.
    for (const Outcome& outcome : outcomes)
        if (outcome.result == result) rt::XMessBoxStr(title, "%s", 0, 0, outcome.text);
}

void RefreshOrganisations() { KshRefreshGridKeep(&Grid(kOrganisations), g_window.documentRcd); }

}  // namespace

bool RunNetworkFileCommand(int event) {
    switch (event) {
        case kImportInstitutions:
            // The return value is not looked at, so the grid is refreshed after a cancelled import
            // too.
            KshImportInstitutions();
            SetOwnNetCode(SiteNetCode());
            RefreshOrganisations();
            return true;
        case kExportNetwork:
            Report("Экспорт сети учреждений", KshExportNetwork(),
                   {{1, "Экспорт сети учреждений завершен!"},
                    {-1, "Экспорт сети учреждений не выполнен или выполнен частично!"},
                    {-2, "Экспорт сети учреждений не выполнен.  Не указан КВК!"}});
            return true;
        case kImportCorrections:
            KshImportCorrections();
            RefreshOrganisations();
            return true;
        case kExportChanges:
            Report("Экспорт изменений", KshExportChanges(),
                   {{1, "Экспорт изменений завершен!"}, {-1, "Экспорт изменений не выполнен. Не указан КВК!"}});
            return true;
        case kExportChangeHistory:
            Report("Экспорт историй изменений", KshExportChangeHistory(),
                   {{1, "Экспорт историй изменений завершен!"},
                    {-1, "Экспорт историй изменений не выполнен. Не указан КВК!"}});
            return true;
        default:
            // Tells the caller that the event was not one of these commands and nothing was done
            // for it.
            return false;
    }
}

}  // namespace velta::network
