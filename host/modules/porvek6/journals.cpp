/*
 * Answers journal rights from JRDeny and runs a combo box over the journals in JR. ProcCmb turns a
 * combo message into one of three steps: filling the list, showing the current journal, or finding
 * the journal whose name was entered. They share the caller's block, which selects the journals by
 * process and document code and points to the journal number that is read and written. The rows
 * are queried afresh for each message. The choice of a journal to move to comes from a separate
 * queue, which is global and emptied at registration.
 */
#include "journals.h"

#include <algorithm>
#include <deque>

#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace porvek6 = decl::porvek6;

constexpr size_t kJournalNameChars = 50;
constexpr size_t kJournalCodeChars = 20;

storage::Connection& Database(Host& host) { return host.tables().Catalogue().WorkConnection(); }

int GetAccess(int, int16_t journal, int, int action) {
    Host& host = *Host::Current();
    try {
        storage::Statement denied =
            Database(host).Prepare("SELECT 1 FROM JRDeny WHERE JRDeny_Jrn = ?1 AND JRDeny_Action = ?2");
        denied.Bind(1, int64_t{journal}).Bind(2, int64_t{action});
        // A denying row answers 0 and its absence 1, so a journal nobody has listed is open. A
        // query that fails also answers 0: a right that could not be checked is not granted.
        return denied.Step() ? 0 : 1;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("PORVEK6 s_JR_GetAccess_: ") + error.what());
        return 0;
    }
}

// The journals of the block's kind in the order of the combo: by record.
storage::Statement Journals(Host& host, const porvek6::JournalComboBlock& block) {
    // Returned bound but not yet stepped, so each caller starts at the first row. The document
    // code is dereferenced here without a check; ProcCmb has already refused a block where it is
    // null.
    storage::Statement rows = Database(host).Prepare(
        "SELECT JR_Rcd, JR_Nm, JR_Cd FROM JR WHERE JR_CdBpr = ?1 AND JR_CdDoc = ?2 ORDER BY JR_Rcd");
    rows.Bind(1, int64_t{block.process}).Bind(2, int64_t{*block.docCode});
    return rows;
}

// The field that shows the journal's name: the name control's, else the code control's.
MeroFD* NameField(Host& host, uint32_t codeControl, uint32_t nameControl) {
    return host.windows().ControlFD(nullptr, nameControl != 0 ? nameControl : codeControl);
}

int Offer(Host& host, const porvek6::JournalComboBlock& block, uint32_t control) {
    storage::Statement rows = Journals(host, block);
    // An item the combo does not accept ends the filling with 0, and the items added before it
    // stay. A kind without journals answers 1 with nothing added.
    while (rows.Step())
        if (!host.windows().AddComboItem(control, storage::TextOf(rows.Column(1)).c_str(), nullptr)) return 0;
    return 1;
}

// The journal's name into the name field and, when the combo has a name control, its code into the
// code control's field.
int Show(Host& host, const porvek6::JournalComboBlock& block, MeroFD* name, MeroFD* code) {
    std::string shown;
    std::string shownCode;
    storage::Statement rows = Journals(host, block);
    // The search goes on until a name is found, so a matching journal whose name is empty counts
    // as not found.
    while (shown.empty() && rows.Step())
        if (rows.ColumnInt(0) == *block.journal) {
            shown = storage::TextOf(rows.Column(1));
            shownCode = storage::TextOf(rows.Column(2));
        }
    // Also runs when nothing matched: the empty strings then blank the fields, which is what
    // clearing the combo relies on.
    if (name != nullptr) values::CopyStr(static_cast<char*>(name->storage), shown.c_str(), kJournalNameChars);
    // Bounded by the shorter of the field and the code: a field of length 8 limits the copy to 8,
    // one of length 40 to 20.
    if (code != nullptr && code->type == kTypeText)
        values::CopyStr(static_cast<char*>(code->storage), shownCode.c_str(),
                        std::min<size_t>(code->length, kJournalCodeChars));
    return shown.empty() ? 0 : 1;
}

// Compares the field's whole text with the names. When two journals share a name, the one with the
// lower record wins, as the rows come in record order. Without a match the caller's journal number
// keeps its value and the answer is 0.
int Choose(Host& host, const porvek6::JournalComboBlock& block, const MeroFD* name) {
    if (name == nullptr) return 0;
    const std::string shown = static_cast<const char*>(name->storage);
    storage::Statement rows = Journals(host, block);
    while (rows.Step())
        if (storage::TextOf(rows.Column(1)) == shown) {
            *block.journal = static_cast<int16_t>(rows.ColumnInt(0));
            return 1;
        }
    return 0;
}

int ProcCmb(int message, uint32_t codeControl, uint32_t nameControl, porvek6::JournalComboBlock* block) {
    namespace kavune = decl::kavune;
    if (block == nullptr || block->docCode == nullptr || block->journal == nullptr) return 0;
    Host& host = *Host::Current();
    MeroFD* name = NameField(host, codeControl, nameControl);
    // The code gets a field of its own only when both controls exist. With controls 11 (code) and
    // 12 (name), the name goes to 12 and the code to 11; with no name control the name goes to 11,
    // and code stays null so that it cannot overwrite it.
    MeroFD* code = nameControl != 0 && codeControl != 0 ? host.windows().ControlFD(nullptr, codeControl) : nullptr;
    try {
        switch (message) {
            case kavune::kComboSelect:
                return Offer(host, *block, nameControl != 0 ? nameControl : codeControl);
            case kavune::kComboShow:
                return Show(host, *block, name, code);
            case kavune::kComboEdited:
                return Choose(host, *block, name);
            // The number is zeroed first, so that Show looks for journal 0 and blanks the fields
            // when there is none. Its answer is ignored, since finding nothing is the expected
            // outcome here.
            case kavune::kComboClear:
                *block->journal = 0;
                Show(host, *block, name, code);
                return 1;
            default:
                return 0;
        }
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("PORVEK6 s_JR_ProcCmb_: ") + error.what());
        return 0;
    }
}

std::deque<int16_t> g_moveTargets;

// The journal queued by a test or scenario is the user's choice; none (0, a cancel) without one.
uint8_t EditMove(int, int, int16_t* journal) {
    // A null target is refused before the queue is touched, so the queued choice stays for the
    // next call.
    if (journal == nullptr || g_moveTargets.empty()) return 0;
    *journal = g_moveTargets.front();
    g_moveTargets.pop_front();
    return 1;
}

}  // namespace

void QueueMoveJournal(int16_t journal) { g_moveTargets.push_back(journal); }

void RegisterJournals(Host& host) {
    // The queue outlives a host, so choices left from an earlier one are dropped. Journals must
    // therefore be queued after registration.
    g_moveTargets.clear();
    ProcedureTable& porvek6 = host.linker().HostModule("PORVEK6");
    porvek6.Add<porvek6::s_JR_GetAccess_, &GetAccess>();
    porvek6.Add<porvek6::s_JR_ProcCmb_, &ProcCmb>();
    // Both combo entries share one procedure and behave the same.
    porvek6.Add<porvek6::s_JR_ProcAdvCmb_, &ProcCmb>();
    porvek6.Add<porvek6::s_JR_EditMove_, &EditMove>();
}

}  // namespace velta::host
