/*
 * Holds user-field values in memory, one map of field to value per data set, and moves them to and
 * from the table UsrFldVal. A read replaces the map with one record's rows, the linked editor's
 * command changes it from the queue of edits, and a save writes it out under the record given. The
 * map does not remember which record it was read for, so the caller must pass the right one when
 * saving. An editor has to be linked before its command has any effect. The registered procedures
 * are static and reach this shared state through the current host.
 */
#include "user_fields.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "stored_rows.h"
#include "tables/base_service.h"
#include "values/field_storage.h"

namespace velta::host {

namespace {

namespace brisel = decl::brisel;

UserFields& Current() { return Host::Current()->userFields(); }

// A missing table or name becomes the empty text, which the procedures below take as no data set
// and answer with 0.
std::string NameOf(const TableDescr* table) { return table != nullptr && table->name != nullptr ? table->name : ""; }

// The record whose values the data set holds: the key in the first field of the table's buffer.
bool RecordOf(const TableDescr* table, int64_t& record) {
    const MeroFD* key = table != nullptr && table->fields != nullptr ? table->fields[0] : nullptr;
    return key != nullptr && values::ReadStoredInteger(key->storage, key->type, record);
}

void Note(const std::string& text) { Host::Current()->transcript().Note("BRISEL " + text); }

}  // namespace

UserFields::UserFields(Host& host) : host_(host) {
    ProcedureTable& brisel = host.linker().HostModule("BRISEL");
    brisel.Add<brisel::s_UF_ReadDataset_, &UserFields::ReadDataset>();
    brisel.Add<brisel::s_UF_ReadDatasetAbs_, &UserFields::ReadDatasetAbs>();
    brisel.Add<brisel::s_UF_ClearDataset_, &UserFields::ClearDataset>();
    brisel.Add<brisel::s_UF_SaveDataset_, &UserFields::SaveDataset>();
    brisel.Add<brisel::s_UF_SaveDatasetAbs_, &UserFields::SaveDatasetAbs>();
    brisel.Add<brisel::s_UF_TmpDisTmpBlk_, &UserFields::TmpDisTmpBlk>();
    brisel.Add<brisel::s_UF_LinkEdit_, &UserFields::LinkEdit>();
    brisel.Add<brisel::s_UF_UnlinkEdit_, &UserFields::UnlinkEdit>();
    brisel.Add<brisel::s_UF_ProcEdit_, &UserFields::ProcEdit>();
}

bool UserFields::Read(const std::string& dataSet, int64_t record) {
    // Rows gather in a local map that is moved in only after the last one, so an error halfway
    // never leaves a mix of old and new values.
    std::map<std::string, std::string> read;
    try {
        storage::Statement rows = host_.tables().Catalogue().WorkConnection().Prepare(
            "SELECT UsrFld_Name, UsrFld_Val FROM UsrFldVal WHERE UsrFld_Set = ?1 AND UsrFld_Rcd = ?2");
        rows.Bind(1, dataSet).Bind(2, record);
        while (rows.Step()) read[std::get<std::string>(rows.Column(0))] = std::get<std::string>(rows.Column(1));
    } catch (const storage::StorageError& error) {
        Note("s_UF_ReadDataset_: " + std::string(error.what()));
        return false;
    }
    values_[dataSet] = std::move(read);
    return true;
}

bool UserFields::Save(const std::string& dataSet, int64_t record) {
    // Deleting first makes the stored rows match the map exactly. If A and B are stored and the
    // map holds only A, B is gone afterwards; an empty map removes all the record's rows. Both
    // steps run inside one WriteRows call, so a failed insert brings the deleted rows back.
    return WriteRows(host_, "s_UF_SaveDatasetAbs_", [&](storage::Connection& connection) {
        connection.Prepare("DELETE FROM UsrFldVal WHERE UsrFld_Set = ?1 AND UsrFld_Rcd = ?2")
            .Bind(1, dataSet)
            .Bind(2, record)
            .Run();
        for (const auto& [field, value] : values_[dataSet])
            connection
                .Prepare(
                    "INSERT INTO UsrFldVal (UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val) VALUES (?1, ?2, ?3, ?4)")
                .Bind(1, dataSet)
                .Bind(2, record)
                .Bind(3, field)
                .Bind(4, value)
                .Run();
    });
}

// A read that fails leaves the data set empty: values of another record are never taken for this one.
int UserFields::ReadDataset(int, TableDescr* table) {
    const std::string name = NameOf(table);
    if (name.empty()) return 0;
    // Clearing comes before the key is read, so a table without a readable key also ends up with
    // an empty data set.
    Current().values_[name].clear();
    int64_t record = 0;
    return RecordOf(table, record) && Current().Read(name, record) ? 1 : 0;
}

int UserFields::ReadDatasetAbs(int, TableDescr* table, int32_t record) {
    const std::string name = NameOf(table);
    if (name.empty()) return 0;
    Current().values_[name].clear();
    return record != 0 && Current().Read(name, record) ? 1 : 0;
}

// Empties only the values in memory; the stored rows stay until a save replaces them.
int UserFields::ClearDataset(TableDescr* table) {
    if (NameOf(table).empty()) return 0;
    Current().values_[NameOf(table)].clear();
    return 1;
}

int UserFields::SaveDatasetAbs(int, TableDescr* table, int32_t record) {
    if (NameOf(table).empty() || record == 0) return 0;
    return Current().Save(NameOf(table), record) ? 1 : 0;
}

int UserFields::SaveDataset(int reserved, TableDescr* table) {
    int64_t record = 0;
    // The key from the buffer takes the same path as a record passed in, so a key of 0 is refused
    // there.
    return RecordOf(table, record) ? SaveDatasetAbs(reserved, table, static_cast<int32_t>(record)) : 0;
}

// Headless editing keeps no temporary block.
int UserFields::TmpDisTmpBlk() { return 1; }

// There is one link at a time: linking another table replaces both the data set and the command.
// The frame and the control arguments are not used.
int UserFields::LinkEdit(TableDescr* table, MeroBFrame*, uint32_t, uint32_t, uint32_t, uint32_t, int editCommand,
                         uint32_t) {
    if (NameOf(table).empty()) return 0;
    Current().linked_ = NameOf(table);
    Current().editCommand_ = editCommand;
    return 1;
}

int UserFields::UnlinkEdit() {
    // An empty name is what marks the editor as unlinked, so ProcEdit ignores the old command from
    // here on. Queued edits stay for the next link.
    Current().linked_.clear();
    return 1;
}

// The edit command of a linked editor takes the next queued edit; without one it changes nothing.
int UserFields::ProcEdit(int event, intptr_t) {
    UserFields& self = Current();
    // Events other than the linked command answer 0 and use up no edit.
    if (self.linked_.empty() || event != self.editCommand_) return 0;
    if (self.edits_.empty()) {
        Note("user fields: no edit queued");
        return 1;
    }
    // The pair is moved out before pop_front, which destroys the queue's element.
    auto [field, value] = std::move(self.edits_.front());
    self.edits_.pop_front();
    self.values_[self.linked_][field] = std::move(value);
    return 1;
}

}  // namespace velta::host
