/*
 * Runs KAVUNE's data source lists without a real grid: the rows of a list's data set go to the
 * transcript, and grid events move the data set's position. The settings of each list sit in the
 * host's window library under the address of the module's DsrxList, so InitEx must come before the
 * setters, and Term ends the entry. Refresh walks the rows and calls the module's callbacks; Proc
 * handles picks, marks and the refresh command, the last through Requery, which finds the former
 * row again by its unique keys.
 */
#include "data_source_lists.h"

#include <strings.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "core/procedure_table.h"
#include "kavune/window_library.h"
#include "sqldata/sql_data.h"
#include "sqldata/sql_dataset.h"
#include "tables/base_service.h"
#include "values/field_storage.h"
#include "values/field_text.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/quentar.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;

Host& CurrentHost() { return *Host::Current(); }

// The row's text fields as the read callback left them.
std::string RowText(const TableDescr& rows, int32_t row) {
    std::string text = "list row " + std::to_string(row) + ":";
    // The field array ends with a null pointer. Fields without storage are skipped, and text
    // storage must be null-terminated to be appended here.
    for (MeroFD* const* field = rows.fields; field != nullptr && *field != nullptr; ++field)
        if ((*field)->type == kTypeText && (*field)->storage != nullptr)
            text += std::string(" ") + (*field)->name + "=" + static_cast<const char*>((*field)->storage);
    return text;
}

// The data set's field of that name and its column (from 1), or null and 0.
std::pair<const MeroFD*, uint32_t> FieldNamed(const TableDescr& rows, const char* name) {
    uint32_t column = 1;
    // Names are compared without regard to case. The first match wins, and the column counts every
    // field passed, whatever its type.
    for (MeroFD* const* entry = rows.fields; entry != nullptr && *entry != nullptr; ++entry, ++column)
        if (strcasecmp((*entry)->name, name) == 0) return {*entry, column};
    return {nullptr, 0};
}

// The values of the list's unique keys (separated by commas) in the data set's record.
std::vector<std::string> KeyValues(const TableDescr& rows, const std::string& keys) {
    std::vector<std::string> values;
    for (size_t at = 0; at <= keys.size();) {
        // When no comma is left, find gives npos and min turns it into the end of the text. For
        // "A,B" the first round takes 0 to 1, the second 2 to 3, and then at is 4, past the size
        // of 3, so the loop stops. Spaces around a comma would stay part of the name.
        const size_t end = std::min(keys.find(',', at), keys.size());
        values.push_back(values::FieldText(FieldNamed(rows, keys.substr(at, end - at).c_str()).first));
        at = end + 1;
    }
    return values;
}

}  // namespace

DataSourceLists::DataSourceLists(ProcedureTable& kavune) {
    kavune.Add<kavune::s_DSRX_InitEx_, &DataSourceLists::InitEx>();
    // Both initialisation procedures share one implementation.
    kavune.Add<kavune::s_DSRX_Init_, &DataSourceLists::InitEx>();
    kavune.Add<kavune::s_DSRX_SetReadCallbackProc_, &DataSourceLists::SetReadCallbackProc>();
    kavune.Add<kavune::s_DSRX_SetUniqueKeys_, &DataSourceLists::SetUniqueKeys>();
    kavune.Add<kavune::s_DSRX_SetBaseSynonym_, &DataSourceLists::SetBaseSynonym>();
    kavune.Add<kavune::s_SDRX_SetMarkAbsField_, &DataSourceLists::SetMarkAbsField>();
    kavune.Add<kavune::s_DSRX_SetAfterRefreshProc_, &DataSourceLists::SetAfterRefreshProc>();
    kavune.Add<kavune::s_DSRX_SetAfterBuildBaseProc_, &DataSourceLists::SetAfterBuildBaseProc>();
    kavune.Add<kavune::s_DSRX_Refresh_, &DataSourceLists::Refresh>();
    kavune.Add<kavune::s_DSRX_Proc_, &DataSourceLists::Proc>();
    kavune.Add<kavune::s_DSRX_Term_, &DataSourceLists::Term>();
    kavune.Add<kavune::s_DSRX_IsFldInDSR_, &DataSourceLists::IsFldInDSR>();
    kavune.Add<kavune::s_DSRX_ShowColumn_, &DataSourceLists::ShowColumn>();
    kavune.Add<kavune::s_DSRX_IsColumnShown_, &DataSourceLists::IsColumnShown>();
    kavune.Add<kavune::s_DSRX_FixColumns_, &DataSourceLists::FixColumns>();
    kavune.Add<kavune::s_DSRX_FixedColumns_, &DataSourceLists::FixedColumns>();
}

// Null means that the list was not initialised or has been terminated; the callers turn this into
// their failure answer.
DataSourceLists::List* DataSourceLists::Find(kavune::DsrxList* list) {
    auto& lists = CurrentHost().windowLibrary().lists().lists_;
    auto found = lists.find(list);
    return found != lists.end() ? &found->second : nullptr;
}

// A list needs its grid and the data set whose rows it shows.
int DataSourceLists::InitEx(kavune::DsrxList* list, IMeroModule*) {
    if (list == nullptr || list->grid == 0 || list->dataSet == nullptr) return 0;
    // Initialising a list again resets its entry, so callbacks, keys, hidden columns and the mark
    // field must be set anew.
    CurrentHost().windowLibrary().lists().lists_[list] = {};
    return 1;
}

int DataSourceLists::SetReadCallbackProc(kavune::DsrxList* list, kavune::DsrxReadRow read) {
    List* found = Find(list);
    if (found == nullptr) return 0;
    found->read = read;
    return 1;
}

int DataSourceLists::SetAfterRefreshProc(kavune::DsrxList* list, kavune::DsrxAfterRefresh proc) {
    List* found = Find(list);
    if (found == nullptr) return 0;
    found->afterRefresh = proc;
    return 1;
}

int DataSourceLists::SetAfterBuildBaseProc(kavune::DsrxList* list, kavune::DsrxAfterBuild proc) {
    List* found = Find(list);
    if (found == nullptr) return 0;
    found->afterBuild = proc;
    return 1;
}

int DataSourceLists::SetUniqueKeys(kavune::DsrxList* list, const char* keys) {
    List* found = Find(list);
    if (found == nullptr || keys == nullptr) return 0;
    found->keys = keys;
    return 1;
}

int DataSourceLists::SetBaseSynonym(kavune::DsrxList* list, const char* synonym) {
    List* found = Find(list);
    if (found == nullptr || synonym == nullptr) return 0;
    found->synonym = synonym;
    return 1;
}

// Only an integer field can name a record.
int DataSourceLists::SetMarkAbsField(kavune::DsrxList* list, const char* field) {
    List* found = Find(list);
    if (found == nullptr || field == nullptr) return 0;
    const MeroFD* named = FieldNamed(*list->dataSet, field).first;
    if (named == nullptr || named->storage == nullptr || (named->type != kTypeInt32 && named->type != kTypeInt64))
        return 0;
    // The field descriptor itself is kept, not its name, so it and its storage must live as long
    // as the list uses them for marking.
    found->markField = named;
    return 1;
}

// The module has built the list's data set; the after-build procedure may order it. Reads every row,
// then stands before the first, as a list does before the user picks one.
int DataSourceLists::Refresh(kavune::DsrxList* list, int) {
    List* found = Find(list);
    if (found == nullptr) return 0;
    // This runs before the first Top, so an order it sets already applies to the walk below.
    if (found->afterBuild != nullptr) found->afterBuild(list);
    BaseServiceObject& tables = CurrentHost().tables();
    TableDescr* rows = list->dataSet;
    tables.Top(rows);
    for (int32_t row = 1; tables.Next(rows) != 0; ++row) {
        // The callback comes before the note because it may fill fields of the row that the note
        // then shows.
        if (found->read != nullptr) found->read(row, rows);
        CurrentHost().transcript().Note(RowText(*rows, row));
    }
    tables.Top(rows);
    // The procedure is called with the data set already back before its first row.
    if (found->afterRefresh != nullptr) found->afterRefresh(list);
    return 1;
}

void DataSourceLists::Requery(kavune::DsrxList* list, const List& found) {
    TableDescr* rows = list->dataSet;
    // The key values must be taken before the query runs again, while the data set still holds the
    // current record.
    const std::vector<std::string> current = KeyValues(*rows, found.keys);
    if (SqlDataset* dataset = CurrentHost().sqlData().FindDataset(rows)) dataset->Execute(1, 1);
    Refresh(list, 0);
    BaseServiceObject& tables = CurrentHost().tables();
    // Refresh has left the position before the first row, so this search covers all rows and stops
    // on the first with the same keys. If that row is gone, the list ends up before the first row
    // again.
    while (tables.Next(rows) != 0)
        if (KeyValues(*rows, found.keys) == current) return;
    tables.Top(rows);
}

// A row picked in the list's grid (1 the first) becomes the data set's current row; a row marked
// there (its number negative) is also marked in the list's mark set. The grid's command without a
// row (opening the current one) is the window's; its refresh command refreshes the list and leaves
// the event to the window too.
int DataSourceLists::Proc(kavune::DsrxList* list, int event, intptr_t data) {
    constexpr int kRefreshCommand = 351;
    if (list != nullptr && event == kRefreshCommand) {
        if (const List* found = Find(list)) Requery(list, *found);
        return 0;
    }
    // An event that is not from this list's grid, or that carries no row, is answered with 0 and
    // changes nothing.
    if (list == nullptr || list->grid == 0 || static_cast<uint32_t>(event) != list->grid || data == 0) return 0;
    const List* found = Find(list);
    if (found == nullptr) return 1;
    BaseServiceObject& tables = CurrentHost().tables();
    // The sign only carries the mark: -3 means row 3 picked and marked. From the top, three
    // successful Next calls bring row to 3. With only two rows the walk ends at 2, which differs
    // from picked, so nothing is marked.
    const intptr_t picked = data > 0 ? data : -data;
    tables.Top(list->dataSet);
    intptr_t row = 0;
    while (row < picked && tables.Next(list->dataSet) != 0) ++row;
    if (data < 0 && row == picked && list->markSet != 0) MarkCurrentRow(list, *found);
    return 1;
}

// Expects the data set to stand on the row to mark. Without a mark field the data set itself is
// handed to QUENTAR; with one, the record number is read from that field. If the linker finds no
// such procedure, the mark is skipped.
void DataSourceLists::MarkCurrentRow(kavune::DsrxList* list, const List& found) {
    Linker& linker = CurrentHost().linker();
    if (found.markField == nullptr) {
        using MarkRecord = decl::quentar::s_MarkRecord_::Signature;
        if (auto* mark = reinterpret_cast<MarkRecord*>(linker.Find("QUENTAR", "s_MarkRecord_")))
            mark(list->markSet, list->dataSet, 1, 0);
        return;
    }
    // The field's type decides how its storage is read; SetMarkAbsField has admitted only these
    // two integer types. A 64-bit value is narrowed to 32 bits.
    const int32_t number = found.markField->type == kTypeInt32
                               ? *static_cast<const int32_t*>(found.markField->storage)
                               : static_cast<int32_t>(*static_cast<const int64_t*>(found.markField->storage));
    using MarkRecordAbs = decl::quentar::s_MarkRecordAbs_::Signature;
    if (auto* mark = reinterpret_cast<MarkRecordAbs*>(linker.Find("QUENTAR", "s_MarkRecordAbs_")))
        mark(list->markSet, number, number, 1);
}

// The field is matched by name and not by address, so a descriptor from elsewhere with the same
// name also counts. The answer is its column from 1, or 0 when there is none.
uint32_t DataSourceLists::IsFldInDSR(kavune::DsrxList* list, const MeroFD* field) {
    if (Find(list) == nullptr || field == nullptr || field->name == nullptr) return 0;
    return FieldNamed(*list->dataSet, field->name).second;
}

// Only hidden columns are remembered, so a column is shown until it is hidden. Column 0 is refused
// because numbering starts at 1; no upper limit is checked.
int DataSourceLists::ShowColumn(kavune::DsrxList* list, uint32_t column, int show) {
    List* found = Find(list);
    if (found == nullptr || column == 0) return 0;
    if (show != 0) {
        found->hidden.erase(column);
    } else {
        found->hidden.insert(column);
    }
    return 1;
}

// An unknown list answers 0 here, the same as a hidden column.
int DataSourceLists::IsColumnShown(kavune::DsrxList* list, uint32_t column) {
    const List* found = Find(list);
    return found != nullptr && column != 0 && !found->hidden.contains(column) ? 1 : 0;
}

int DataSourceLists::FixColumns(kavune::DsrxList* list, int count) {
    List* found = Find(list);
    if (found == nullptr) return 0;
    found->fixed = count;
    return 1;
}

// -1 marks an unknown list, which keeps it apart from a list with no fixed columns.
int DataSourceLists::FixedColumns(kavune::DsrxList* list) {
    const List* found = Find(list);
    return found != nullptr ? found->fixed : -1;
}

// Answers 1 when the list had an entry and 0 otherwise, so a repeated call is harmless. The
// module's own DsrxList is not touched.
int DataSourceLists::Term(kavune::DsrxList* list) {
    return CurrentHost().windowLibrary().lists().lists_.erase(list) != 0;
}

}  // namespace velta::host
