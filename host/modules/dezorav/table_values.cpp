/*
 * Writes single rows of tables for other modules. Update and insert go through the table service
 * and take the new values from the table's own record buffer; KeptTable saves that buffer and the
 * position around them, so the caller's table looks unmoved afterwards. Delete works differently:
 * it builds an SQL statement from the descriptor's names and does not use the position or buffer
 * at all.
 */
#include "table_values.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "velta/abi/procs/dezorav.h"

namespace velta::host {

namespace {

// The caller's table keeps its position, index and record buffer: the write goes through them and
// puts them back.
class KeptTable {
public:
    // The buffer is copied before anything moves the table, as it holds the values the caller
    // wants written.
    KeptTable(BaseServiceObject& service, TableDescr* table)
        : service_(service), table_(table), buffer_(service.SaveRecBuf(table)) {
        service_.SavePos(table_, &position_, 0);
    }
    // The position goes back first and the buffer last, because a move can load a stored row over
    // the buffer. The saved copy belongs to this object and is freed here.
    ~KeptTable() {
        service_.RestPos(table_, position_, 0);
        service_.RestRecBuf(table_, buffer_);
        std::free(buffer_);
    }
    // A copy would restore twice and free the same buffer twice.
    KeptTable(const KeptTable&) = delete;
    KeptTable& operator=(const KeptTable&) = delete;
    // The caller's values, again in the buffer after a move loaded a stored row.
    void Refill() { service_.RestRecBuf(table_, buffer_); }
    bool Saved() const { return buffer_ != nullptr; }

private:
    BaseServiceObject& service_;
    TableDescr* table_;
    void* buffer_;
    PositionHandle position_ = 0;
};

// Keys are read as 64-bit when typed so and as 32-bit otherwise, so a caller must pass an integer
// field of one of these widths.
int64_t KeyValue(const MeroFD& key) {
    if (key.type == kTypeInt64) return *static_cast<const int64_t*>(key.storage);
    return *static_cast<const int32_t*>(key.storage);
}

int UpdateTableValue(TableDescr* table, MeroFD* key, int, int) {
    BaseServiceObject& service = Host::Current()->tables();
    if (table == nullptr || key == nullptr || key->storage == nullptr || service.IsOpen(table) == 0) return 0;
    // Must come before the move to the record: the move replaces the buffer's contents, and only
    // the saved copy still has the new values. Its destructor also restores the table on the early
    // return below.
    KeptTable kept(service, table);
    if (!kept.Saved() || service.GotoRecordNumber(table, KeyValue(*key)) == 0) return 0;
    // Without this the update would write the stored row back over itself, since the move has just
    // loaded it.
    kept.Refill();
    return service.Update(table);
}

int InsertTableValue(TableDescr* table) {
    BaseServiceObject& service = Host::Current()->tables();
    if (table == nullptr || service.IsOpen(table) == 0) return 0;
    KeptTable kept(service, table);
    return kept.Saved() ? service.Insert(table) : 0;
}

// Names come from module descriptors; anything but a plain identifier is refused, never quoted in.
bool PlainName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (const char* c = name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0 && *c != '_') return false;
    return true;
}

int DeleteTableValue(TableDescr* table, MeroFD* first, MeroFD* second, int) {
    if (table == nullptr || first == nullptr || second == nullptr || first->storage == nullptr ||
        second->storage == nullptr || !PlainName(table->name) || !PlainName(first->name) || !PlainName(second->name))
        return 0;
    try {
        // Table and column names cannot be bound as parameters, hence the PlainName checks above;
        // the two key values are bound.
        storage::Statement rows = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            std::string("DELETE FROM ") + table->name + " WHERE " + first->name + " = ?1 AND " + second->name +
            " = ?2");
        rows.Bind(1, KeyValue(*first)).Bind(2, KeyValue(*second));
        rows.Step();
        // Returns 1 even when no row matched; 0 means unusable arguments or a failed statement.
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_DelTblValue_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterTableValues(Host& host) {
    ProcedureTable& dezorav = host.linker().HostModule("DEZORAV");
    dezorav.Add<decl::dezorav::f_UpdTblValue_, &UpdateTableValue>();
    dezorav.Add<decl::dezorav::f_InsTblValue_, &InsertTableValue>();
    dezorav.Add<decl::dezorav::f_DelTblValue_, &DeleteTableValue>();
}

}  // namespace velta::host
