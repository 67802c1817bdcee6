/*
 * Plays a list dialog without a screen. Each run walks the data set once to note every row on
 * offer, takes one queued choice, and walks again to find the row with that code. The queue is
 * shared by the whole process, and registering the procedure empties it.
 */
#include "maltorn/list_dialog.h"

#include <deque>

#include "core/host.h"
#include "core/linker.h"
#include "tables/base_service.h"
#include "velta/abi/procs/maltorn_list_dialog.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

std::deque<std::optional<std::string>> g_choices;

std::string Text(const MeroFD* field) {
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return {};
    std::string text = static_cast<const char*>(field->storage);
    // Trailing blanks are cut so that padded codes compare equal to queued ones. For an all-blank
    // field the search finds nothing, its result plus one wraps to 0, and the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int Diction(uint32_t, uint32_t, maltorn::ListDialog* dialog) {
    Host& host = *Host::Current();
    if (dialog == nullptr || dialog->dataSet == nullptr) return 0;
    BaseServiceObject& tables = host.tables();
    std::string offered = "MALTORN s_Diction_ \"" + std::string(dialog->title ? dialog->title : "") + "\":";
    tables.Top(dialog->dataSet);
    while (tables.Next(dialog->dataSet) != 0)
        offered += " " + Text(dialog->codeField) + (dialog->nameField ? "=" + Text(dialog->nameField) : "");
    host.transcript().Note(offered);
    std::optional<std::string> choice;
    if (!g_choices.empty()) {
        choice = g_choices.front();
        g_choices.pop_front();
    }
    // An empty queue and a queued nullopt end alike: the dialog closes with 0.
    if (!choice) return 0;
    tables.Top(dialog->dataSet);
    // Stops on the chosen row, so the data set is left standing there for the caller.
    while (tables.Next(dialog->dataSet) != 0)
        if (Text(dialog->codeField) == *choice) return 1;
    host.transcript().Note("MALTORN s_Diction_: no row " + *choice);
    return 0;
}

}  // namespace

void RegisterListDialog(Host& host) {
    g_choices.clear();
    host.linker().HostModule("MALTORN").Add<maltorn::s_Diction_, &Diction>();
}

void QueueListChoice(std::optional<std::string> code) { g_choices.push_back(std::move(code)); }

size_t QueuedListChoices() { return g_choices.size(); }

}  // namespace velta::host
