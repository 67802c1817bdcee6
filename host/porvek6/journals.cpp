/*
 * Provides two PORVEK6 procedures: one answers whether an action on a journal is allowed, the
 * other serves a combo of journals. The combo procedure fills the list, reads the name of the
 * chosen journal or stores the journal at a position, depending on the message. These steps repeat
 * one ordered query and keep nothing between calls, so positions agree only while the rows stay
 * unchanged. Both procedures turn a StorageError into a transcript note and the answer 0.
 */
#include "journals.h"

#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace p = decl::porvek6;

constexpr size_t kJournalNameChars = 50;

storage::Connection& Database(Host& host) { return host.tables().Catalogue().WorkConnection(); }

// The table lists what is forbidden: a matching row answers 0, and a journal without one is
// allowed. A failed query also answers 0, so an error never grants access.
int GetAccess(int, int16_t journal, int, int action) {
    Host& host = *Host::Current();
    try {
        storage::Statement denied =
            Database(host).Prepare("SELECT 1 FROM JRDeny WHERE JRDeny_Jrn = ?1 AND JRDeny_Action = ?2");
        denied.Bind(1, int64_t{journal}).Bind(2, int64_t{action});
        return denied.Step() ? 0 : 1;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("PORVEK6 s_JR_GetAccess_: ") + error.what());
        return 0;
    }
}

// The journals of the block's kind in the order of the combo: by record.
storage::Statement Journals(Host& host, const p::JournalComboBlock& block) {
    storage::Statement rows =
        Database(host).Prepare("SELECT JR_Rcd, JR_Nm FROM JR WHERE JR_CdBpr = ?1 AND JR_CdDoc = ?2 ORDER BY JR_Rcd");
    rows.Bind(1, int64_t{block.process}).Bind(2, int64_t{*block.docCode});
    return rows;
}

// NULL or any other value that is not text gives an empty string. Such a journal still takes a row
// in the combo, which keeps the positions used by Pick in step.
std::string TextOf(const storage::SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

// No journals at all is still a success. If the window refuses an item the answer is 0, and the
// items added before it remain.
int Fill(Host& host, const p::JournalComboBlock& block, uint32_t control) {
    storage::Statement rows = Journals(host, block);
    while (rows.Step())
        if (!host.windows().AddComboItem(control, TextOf(rows.Column(1)).c_str(), nullptr)) return 0;
    return 1;
}

int Read(Host& host, const p::JournalComboBlock& block, char* name) {
    if (name == nullptr) return 0;
    // Clearing the name first leaves an empty string when the journal is not in the list.
    name[0] = '\0';
    storage::Statement rows = Journals(host, block);
    while (rows.Step())
        if (rows.ColumnInt(0) == *block.journal) {
            values::CopyStr(name, TextOf(rows.Column(1)).c_str(), kJournalNameChars);
            return 1;
        }
    return 0;
}

// Positions count from zero in query order: with records 3, 7 and 9, position 1 stores 7. A
// negative position or one past the end answers 0 and leaves the journal unchanged.
int Pick(Host& host, const p::JournalComboBlock& block, intptr_t position) {
    storage::Statement rows = Journals(host, block);
    for (intptr_t row = 0; rows.Step(); ++row)
        if (row == position) {
            *block.journal = static_cast<int16_t>(rows.ColumnInt(0));
            return 1;
        }
    return 0;
}

// The meaning of argument depends on the message: a control for filling, a text buffer for
// reading, a row position for picking. The null checks here are what allow the helpers to
// dereference the block's pointers.
int ProcCmb(p::JournalComboBlock* block, int message, intptr_t argument) {
    if (block == nullptr || block->docCode == nullptr || block->journal == nullptr) return 0;
    Host& host = *Host::Current();
    try {
        switch (message) {
            case p::kJournalFill:
                return Fill(host, *block, static_cast<uint32_t>(argument));
            case p::kJournalRead:
                return Read(host, *block, reinterpret_cast<char*>(argument));
            case p::kJournalPick:
                return Pick(host, *block, argument);
            default:
                return 0;
        }
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("PORVEK6 s_JR_ProcCmb_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterJournals(Host& host) {
    ProcedureTable& porvek6 = host.linker().HostModule("PORVEK6");
    porvek6.Add<p::s_JR_GetAccess_, &GetAccess>();
    porvek6.Add<p::s_JR_ProcCmb_, &ProcCmb>();
}

}  // namespace velta::host
