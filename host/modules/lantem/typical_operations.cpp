/*
 * Plays LANTEM's typical operations from three pieces of shared state: a queue of choices, an
 * option byte per operation and a list of places per kind. The functions at the end fill them, and
 * the registered procedures read them. RegisterTypicalOperations empties all three, so anything
 * queued or set before it is lost.
 */
#include "typical_operations.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/lantem.h"

namespace velta::host {

namespace {

namespace lantem = decl::lantem;

// Both belong to the host that runs; registering the procedures starts them empty.
std::deque<int32_t> g_choices;
std::map<int32_t, uint8_t> g_options;
std::map<int16_t, std::vector<int32_t>> g_places;

int Place(int16_t kind, size_t at, int32_t* handle, uint8_t* flags) {
    // Indexing adds an empty list for a kind not met before; the range check below then returns 0
    // and leaves the handle alone.
    const std::vector<int32_t>& places = g_places[kind];
    if (at >= places.size() || handle == nullptr) return 0;
    *handle = places[at];
    if (flags != nullptr) *flags = g_options[places[at]];
    return 1;
}

int GetFirstSto(uint8_t, int16_t kind, int32_t, int32_t* handle, int32_t, uint8_t* flags) {
    return Place(kind, 0, handle, flags);
}

int GetNextSto(uint8_t, int16_t kind, int32_t, int32_t* handle, int32_t, uint8_t* flags) {
    if (handle == nullptr) return 0;
    const std::vector<int32_t>& places = g_places[kind];
    // The incoming handle marks the position. With places 5, 7, 9 and handle 7 the search stops at
    // index 1, and index 2 gives 9. For an unknown handle the search runs to the end, so the next
    // index is out of range and the walk is over.
    size_t at = 0;
    while (at < places.size() && places[at] != *handle) ++at;
    return Place(kind, at + 1, handle, flags);
}

int SelectSto(uint8_t context, int16_t* group, int32_t, int32_t, int32_t, int32_t* operation, int32_t, uint32_t list,
              int32_t) {
    int32_t chosen = 0;
    // A queued 0 is used up like any other choice and has the same result as an empty queue:
    // nothing chosen, and the caller's operation unchanged.
    if (!g_choices.empty()) {
        chosen = g_choices.front();
        g_choices.pop_front();
    }
    Host::Current()->transcript().Note(
        "LANTEM: operations of list " + std::to_string(list) + " context " + std::to_string(context) + " group " +
        std::to_string(group != nullptr ? *group : 0) + " chose " + std::to_string(chosen));
    if (chosen == 0 || operation == nullptr) return 0;
    *operation = chosen;
    return 1;
}

int OperateSto(uint8_t*, int32_t, int32_t, int32_t, int32_t* operation, int32_t, int32_t, int32_t, uint8_t* options,
               int32_t) {
    if (operation == nullptr || *operation == 0) return 0;
    if (options != nullptr) {
        // Uses find so that asking about an operation without options does not add it to the map.
        auto found = g_options.find(*operation);
        *options = found != g_options.end() ? found->second : 0;
    }
    return 1;
}

}  // namespace

void RegisterTypicalOperations(Host& host) {
    g_choices.clear();
    g_options.clear();
    g_places.clear();
    ProcedureTable& lantem = host.linker().HostModule("LANTEM");
    lantem.Add<lantem::f_SelectSto_, &SelectSto>();
    lantem.Add<lantem::f_OperateSto_, &OperateSto>();
    lantem.Add<lantem::f_GetFirstSto_, &GetFirstSto>();
    lantem.Add<lantem::f_GetNextSto_, &GetNextSto>();
}

void QueueOperationChoice(int32_t operation) { g_choices.push_back(operation); }
void SetOperationOptions(int32_t operation, uint8_t options) { g_options[operation] = options; }

void AddStoragePlace(int16_t kind, int32_t operation, uint8_t options) {
    g_places[kind].push_back(operation);
    // The byte belongs to the operation, not to the place: adding operation 7 to kind 1 with 2 and
    // then to kind 3 with 4 leaves 4 for both.
    g_options[operation] = options;
}

}  // namespace velta::host
