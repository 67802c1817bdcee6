/*
 * Reads the texts of SprF entries and plays the user's pick of an entry. Both pick procedures take
 * from the front of one queue, so picks are used up in the order they were queued, whichever of
 * GRIBAL or QUENTAR asks. GRIBAL's read and pick share the helper that stores the text in a text
 * block, while QUENTAR's pick writes a text field. Registration empties the queue, so picks have
 * to be queued after it.
 */
#include "free_dictionaries.h"

#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/text_blocks.h"
#include "tables/text_fields.h"
#include "values/text.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/quentar.h"

namespace velta::host {

namespace {

namespace gribal = decl::gribal;

// The picks queued for the host that runs; registering the procedures starts an empty queue.
std::deque<int32_t> g_choices;

void Note(const std::string& text) { Host::Current()->transcript().Note("GRIBAL " + text); }

// The entry's text; none when the dictionary has no such entry.
std::optional<std::string> EntryText(int dictionary, int32_t entry) {
    storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
        "SELECT SprF_Txt FROM SprF WHERE SprF_Spr = ? AND SprF_Rcd = ?");
    row.Bind(1, int64_t{dictionary}).Bind(2, int64_t{entry});
    if (!row.Step()) return std::nullopt;
    const storage::SqlValue value = row.Column(0);
    const auto* text = std::get_if<std::string>(&value);
    // An entry whose text is NULL still exists: it gives an empty string, which callers tell apart
    // from no entry at all.
    return text != nullptr ? *text : std::string();
}

// The entry's text into the block; false when the entry or the block is missing.
bool PutEntry(const char* procedure, int dictionary, int32_t entry, TableDescr* block) {
    int64_t* handle = TextBlockHandle(block);
    if (handle == nullptr) {
        Note(std::string(procedure) + ": no text block");
        return false;
    }
    try {
        const std::optional<std::string> text = EntryText(dictionary, entry);
        // A missing entry is answered without a note, and the block keeps the text it had.
        if (!text) return false;
        StoreBlockText(Host::Current()->tables().Catalogue().Memos(), *handle, *text);
        return true;
    } catch (const storage::StorageError& error) {
        Note(std::string(procedure) + ": " + error.what());
        return false;
    }
}

int ReadEntry(int dictionary, int32_t* entry, int, int, int, TableDescr* block, int, int) {
    return entry != nullptr && PutEntry("s_SprF_Read_", dictionary, *entry, block) ? 1 : 0;
}

int SelectEntry(int dictionary, int32_t* entry, int, int, TableDescr* block, int, int) {
    // Without a queued pick or a cell to answer in, the call ends before the queue is touched.
    if (g_choices.empty() || entry == nullptr) return 0;
    const int32_t chosen = g_choices.front();
    // The pick is used up before it is tried, so one that fails is not offered again. The caller's
    // cell changes only once the text is stored.
    g_choices.pop_front();
    if (!PutEntry("s_SprF_Select_", dictionary, chosen, block)) return 0;
    *entry = chosen;
    return 1;
}

// QUENTAR's pick answers the entry's text in a text field.
int SelectEntryText(int dictionary, int, int, int, int, MeroFD* field, int chars) {
    if (g_choices.empty() || field == nullptr || chars <= 0) return 0;
    const int32_t chosen = g_choices.front();
    g_choices.pop_front();
    const std::optional<std::string> text = EntryText(dictionary, chosen);
    if (!text) {
        Note("s_SprF_Select_: no entry " + std::to_string(chosen) + " in dictionary " + std::to_string(dictionary));
        return 0;
    }
    // The limit is turned into a byte count first, because substr counts bytes and one UTF-8
    // character may take several.
    return WriteTextField(field, text->substr(0, values::Utf8PrefixBytes(*text, static_cast<size_t>(chars)))) ? 1 : 0;
}

// Every entry may be chosen; a test replaces the answer.
int IsSelecting(int32_t) { return 1; }

}  // namespace

void RegisterFreeDictionaries(Host& host) {
    g_choices.clear();
    ProcedureTable& gribal = host.linker().HostModule("GRIBAL");
    gribal.Add<gribal::s_SprF_Read_, &ReadEntry>();
    gribal.Add<gribal::s_SprF_Select_, &SelectEntry>();
    gribal.Add<gribal::s_SprF_IsSelecting_, &IsSelecting>();
    host.linker().HostModule("QUENTAR").Add<decl::quentar::s_SprF_Select_, &SelectEntryText>();
}

void QueueFreeDictionaryChoice(int32_t entry) { g_choices.push_back(entry); }

}  // namespace velta::host
