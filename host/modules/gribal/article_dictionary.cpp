/*
 * Serves the records of SprSpp to forms: translating between record number and code, driving a
 * pair of code and name controls, and stepping through one dictionary's entries. In the combo
 * procedure the caller's record cell leads: an edited code is first resolved into a record, then
 * both controls are rewritten from that record by the same reader that modules call directly.
 * Nothing is kept between calls. Each registered procedure turns a standard exception into a
 * transcript note and the answer 0.
 */
#include "article_dictionary.h"

#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace gribal = decl::gribal;

// The column's text into the text field, cut to its width; no field takes nothing.
void PutColumn(MeroFD* field, const storage::Statement& row, int column) {
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return;
    const storage::SqlValue value = row.Column(column);
    // A NULL or non-text column gives no string here, and the field is then emptied rather than
    // left with its former text.
    const auto* text = std::get_if<std::string>(&value);
    values::CopyStr(static_cast<char*>(field->storage), text != nullptr ? text->c_str() : "", field->length);
}

constexpr int kCodeToRecord = 0;
constexpr int kRecordToCode = 1;

// The record of the code field's text (leading blanks ignored) into the cell; 0 leaves it 0.
int RecordOfCode(int32_t* record, const MeroFD* code) {
    *record = 0;
    if (code == nullptr || code->type != kTypeText || code->storage == nullptr) return 0;
    // Trimming both sides lets a typed "2210" match a stored "  2210"; blanks elsewhere in the
    // code still count.
    storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
        "SELECT SprSp_Rcd FROM SprSpp WHERE ltrim(SprSp_Cd) = ltrim(?1)");
    if (!row.Bind(1, std::string(static_cast<const char*>(code->storage))).Step()) return 0;
    *record = static_cast<int32_t>(row.ColumnInt(0));
    return 1;
}

// Direction 1 (any but 0): the record's code and name into the fields; 0: the code's record.
int SpRead(int32_t* record, MeroFD* code, MeroFD* name, int, int direction) {
    Host& host = *Host::Current();
    if (record == nullptr) return 0;
    try {
        // In this direction only the record cell is written; the name field is left as it was.
        if (direction == kCodeToRecord) return RecordOfCode(record, code);
        storage::Statement row = host.tables().Catalogue().WorkConnection().Prepare(
            "SELECT SprSp_Cd, SprSp_Nm FROM SprSpp WHERE SprSp_Rcd = ?");
        // An unknown record leaves both fields untouched, so a caller that wants them empty has to
        // do it, as ShowArticle does.
        if (!row.Bind(1, int64_t{*record}).Step()) return 0;
        PutColumn(code, row, 0);
        PutColumn(name, row, 1);
        return 1;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("GRIBAL s_SP_Read_: ") + error.what());
        return 0;
    }
}

MeroFD* ControlField(uint32_t control) {
    return control != 0 ? Host::Current()->windows().ControlFD(nullptr, control) : nullptr;
}

void PutText(MeroFD* field, const std::string& text) {
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return;
    values::CopyStr(static_cast<char*>(field->storage), text.c_str(), field->length);
}

// The record's code and name in the controls; both empty for no record or an unknown one.
int ShowArticle(uint32_t codeControl, uint32_t nameControl, int32_t record) {
    MeroFD* code = ControlField(codeControl);
    MeroFD* name = ControlField(nameControl);
    // SpRead takes a pointer to the record, so it gets a copy and the caller's value stays out of
    // its reach.
    int32_t wanted = record;
    if (record != 0 && SpRead(&wanted, code, name, 0, kRecordToCode) != 0) return 1;
    PutText(code, "");
    PutText(name, "");
    return 0;
}

int TakeEditedCode(uint32_t codeControl, uint32_t nameControl, int32_t& record) {
    MeroFD* code = ControlField(codeControl);
    // An empty code field means no article, which sets the record to 0 without a query.
    const bool typed = code != nullptr && code->type == kTypeText && *static_cast<const char*>(code->storage) != '\0';
    if (typed)
        RecordOfCode(&record, code);
    else
        record = 0;
    // Rewriting from the record brings a typed code back in its stored form. An unknown code left
    // the record 0, so both controls are emptied and the answer is 0.
    return ShowArticle(codeControl, nameControl, record);
}

int KekvCombo(int message, uint32_t codeControl, uint32_t nameControl, gribal::KekvComboBlock* block) {
    namespace kavune = decl::kavune;
    if (block == nullptr || block->record == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboEdited:
                return TakeEditedCode(codeControl, nameControl, *block->record);
            case kavune::kComboShow:
                return ShowArticle(codeControl, nameControl, *block->record);
            case kavune::kComboClear:
                *block->record = 0;
                // Showing record 0 answers 0 by design, so that result is dropped and clearing
                // answers 1.
                ShowArticle(codeControl, nameControl, 0);
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("GRIBAL s_SP_ProcCmb_: ") + error.what());
        return 0;
    }
}

// The dictionary's entries by record number (SprSP_CdSpr the dictionary); the handle keeps the last
// record given.
int SpFirstNext(int dictionary, int32_t* handle, MeroFD* code, int, int next) {
    if (handle == nullptr) return 0;
    try {
        // With records 5, 9 and 12 in the dictionary, next 0 gives 5 whatever the handle holds,
        // and next 1 with handle 5 gives 9. With handle 12 there is no row: the answer is 0 and
        // the handle stays 12, which ends the caller's loop.
        storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            "SELECT SprSp_Rcd, SprSp_Cd FROM SprSpp WHERE SprSP_CdSpr = ?1 AND (?2 = 0 OR SprSp_Rcd > ?3) "
            "ORDER BY SprSp_Rcd LIMIT 1");
        if (!row.Bind(1, int64_t{dictionary}).Bind(2, int64_t{next}).Bind(3, int64_t{*handle}).Step()) return 0;
        *handle = static_cast<int32_t>(row.ColumnInt(0));
        PutColumn(code, row, 1);
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("GRIBAL s_SP_FirstNext_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterArticleDictionary(Host& host) {
    ProcedureTable& gribal = host.linker().HostModule("GRIBAL");
    gribal.Add<gribal::s_SP_Read_, &SpRead>();
    gribal.Add<gribal::s_SP_ProcCmb_, &KekvCombo>();
    gribal.Add<gribal::s_SP_FirstNext_, &SpFirstNext>();
}

}  // namespace velta::host
