/*
 * Answers the clear, select, edited and show messages of the classification and organisation
 * combos. A handler takes the record pointer from its block, resolves the two controls to fields
 * and passes both to shared helpers, which run a statement and write the outcome back. Parameters
 * and the list row live in file-wide storage that the field descriptors point to, so they must be
 * filled before the query runs, and a later call overwrites them. A typed code that is not found
 * ends in a posted select command, which leads from the edited path into the list path.
 */
#include "combos.h"

#include <span>
#include <string>

#include "combo_statements.h"
#include "combo_texts.h"
#include "estimates/exports.h"
#include "named_query.h"
#include "organisation_dictionary.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_list_dialog.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_sql.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

namespace tervane = decl::tervane;
namespace kv = decl::kavune;
namespace ob = obligations;

constexpr const char* kAll = "Все";
constexpr uint16_t kCodeChars = 10;
constexpr uint16_t kNameChars = 512;
constexpr uint16_t kKdbNameChars = 50;

// The parameters the lists and lookups bind.
struct Parameters {
    uint16_t dtBeg;
    uint16_t dtEnd;
    uint8_t budget;
    int32_t station;
    // Held as 32 bits because pTypKEKV is bound as kTypeInt32, although KekvTypeBit yields a
    // single byte.
    int32_t typeBit;
};
// The descriptors below hold the addresses of these members, so assigning a member is enough to
// change what the next statement binds. Type and width of a member must stay in step with its
// descriptor.
Parameters g_p;
MeroFD g_pDtBeg = DataField("pDtBeg", &g_p.dtBeg, kTypeDate);
MeroFD g_pDtEnd = DataField("pDtEnd", &g_p.dtEnd, kTypeDate);
MeroFD g_pBjt = DataField("pBjt", &g_p.budget, ob::kByte);
MeroFD g_pStn = DataField("pStn", &g_p.station, kTypeInt32);
MeroFD g_pTypKEKV = DataField("pTypKEKV", &g_p.typeBit, kTypeInt32);

// A list's row: record, code and name; each list names the three its own way.
struct ListRow {
    int32_t record;
    char code[TextBytes(kCodeChars)];
    char name[TextBytes(kNameChars)];
};
// One buffer serves all three row layouts, so a row lasts only until the next list or lookup. The
// record member doubles as the statement parameter when a stored record is shown. The name is
// sized for the longest layout, 512 characters; the KDB layout uses 50 of them.
ListRow g_row;
MeroFD g_kpkRow[] = {DataField("fdRcdKPK", &g_row.record, kTypeInt32),
                     DataField("fdKPKVCd", g_row.code, kTypeText, kCodeChars),
                     DataField("fdKPKVNm", g_row.name, kTypeText, kNameChars)};
MeroFD g_kekvRow[] = {DataField("fdRcdKEKV", &g_row.record, kTypeInt32),
                      DataField("fdKEKVCd", g_row.code, kTypeText, kCodeChars),
                      DataField("fdKEKVNm", g_row.name, kTypeText, kNameChars)};
MeroFD g_kdbRow[] = {DataField("fdRcdKDB", &g_row.record, kTypeInt32),
                     DataField("fdKDBCd", g_row.code, kTypeText, kCodeChars),
                     DataField("fdKDBNm", g_row.name, kTypeText, kKdbNameChars)};

// The KDB texts arrive here before they go into the caller's fields.
char g_kdbCode[TextBytes(kCodeChars)];
// Wider than the KDB list's name column: 255 characters here against 50 there.
char g_kdbName[TextBytes(255)];
MeroFD g_ppFDCd = DataField("ppFDCd", g_kdbCode, kTypeText, kCodeChars);
MeroFD g_ppFDNm = DataField("ppFDNm", g_kdbName, kTypeText, 255);

struct Fields {
    MeroFD* code;
    MeroFD* name;
};
// A control number of 0 means the form has no such control and gives a null field, which the
// helpers below test for before writing.
Fields FieldsOf(uint32_t codeControl, uint32_t nameControl) {
    return {codeControl != 0 ? rt::XCtlFD(nullptr, codeControl) : nullptr,
            nameControl != 0 ? rt::XCtlFD(nullptr, nameControl) : nullptr};
}

int Server() { return maltorn::s_CurrentServerType_(); }

// Turns a year into the two bounds the statements bind: for 2024 it makes the date of 1 January
// 2024 and takes the beginning and the end of the year from that date.
void SetYear(int16_t year) {
    const uint16_t first = rt::XDateMake(1, 1, year);
    g_p.dtBeg = rt::XYearBegin(first);
    g_p.dtEnd = rt::XYearEnd(first);
}

// Station 0 is bound when the system information is not available.
void SetStation() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    g_p.station = info != nullptr ? static_cast<int32_t>(info->station) : 0;
}

// Both fields emptied, the record none and "Все" shown.
int Clear(const Fields& fields, int32_t* record, uint32_t focus, MeroFD* allField) {
    if (fields.code != nullptr) rt::XClearFld(fields.code);
    if (fields.name != nullptr) rt::XClearFld(fields.name);
    *record = 0;
    // Must follow the clearing above: allField is one of the two fields, and clearing it
    // afterwards would wipe the text again.
    if (allField != nullptr) rt::XSetFldText(allField, kAll);
    // The focus moves only when a window exists and the caller named a control.
    if (rt::g_meroWindow != nullptr && focus != 0) rt::g_meroWindow->SetFocus(nullptr, focus, __FILE_NAME__, __LINE__);
    return 1;
}

// How a chosen row reaches the caller's fields: kValue assigns field to field, kText passes the
// row's text on its own. Only the import KPK list uses kText.
enum class Copy { kValue, kText };

// The list dialog over the statement's rows; on a choice the record and both fields (when given)
// take the chosen row. An empty text (an unknown server) offers nothing.
int ChooseFrom(const std::string& text, const char* name, std::initializer_list<MeroFD*> params, std::span<MeroFD> row,
               const Fields& fields, int32_t* record, Copy copy) {
    if (text.empty()) return 0;
    const ob::Statement statement{name, text.c_str()};
    // The dialog works on this query's data set, so the query has to stay alive until the dialog
    // returns.
    ob::NamedQuery query(statement, params, row);
    if (!query.Run()) return 0;
    // The row buffer is shared, so code and name of an earlier list are removed before the dialog
    // gets these fields.
    rt::XClearFld(&row[1]);
    rt::XClearFld(&row[2]);
    decl::maltorn::ListDialog dialog{};
    dialog.dataSet = query.DataSet();
    dialog.one = 1;
    dialog.codeField = &row[1];
    dialog.nameField = &row[2];
    dialog.title = "Справочник";
    static rt::Proxy<decl::maltorn::s_Diction_> s_Diction_;
    // A zero result leaves the record and both fields untouched, and the caller sees the same 0 as
    // for a statement that failed.
    if (s_Diction_(0, 0, &dialog) == 0) return 0;
    *record = g_row.record;
    // row[1] and row[2] are code and name in each of the three layouts; a field the form does not
    // have is skipped.
    for (auto [target, source] : {std::pair{fields.code, &row[1]}, std::pair{fields.name, &row[2]}}) {
        if (target == nullptr) continue;
        if (copy == Copy::kText)
            rt::XSetFldText(target, static_cast<const char*>(source->storage));
        else
            rt::XFldAssign(target, source);
    }
    return 1;
}

// A typed code: found, the record is written (0); not found, the form opens the list (1).
int LookUp(const std::string& text, std::initializer_list<MeroFD*> params, MeroFD* recordField, MeroFD* nameField,
           int32_t* record) {
    // The query writes the record through recordField, which must therefore point at g_row.record.
    // The caller's record changes only after a row was found, while the name goes straight into
    // the caller's field.
    g_row.record = 0;
    bool found = false;
    if (!text.empty()) {
        const ob::Statement statement{"qLookUp", text.c_str()};
        ob::NamedQuery query(statement, params, {recordField, nameField});
        found = query.Run() && query.Next();
    }
    if (found) {
        *record = g_row.record;
        return 0;
    }
    // An empty text or a failed query takes this path too, so the user is offered the list instead
    // of an error. The command is posted, not called, and the caller's record keeps its old value
    // until a choice is made.
    rt::XPostCmd(kv::kComboSelect);
    return 1;
}

// The record's code and name into the caller's fields; "Все" in the code field without a row.
void ShowRecord(const ob::Statement& statement, MeroFD* recordParam, const Fields& fields, MeroFD* allField) {
    // The caller puts the record into recordParam's storage beforehand. With neither field present
    // no statement is run, as there is nowhere to put a result.
    bool found = false;
    if (fields.code != nullptr || fields.name != nullptr) {
        MeroFD* results[] = {fields.code, fields.name};
        ob::NamedQuery query(statement, {recordParam}, {});
        for (MeroFD* result : results)
            if (result != nullptr) query.Results().Add(result);
        found = query.Run() && query.Next();
    }
    if (!found && allField != nullptr) rt::XSetFldText(allField, kAll);
}

// Year and budget are copied from the block on each message, since another combo may have changed
// the shared parameters in between. The import variant differs in the select message only, where
// it runs its own list without station or organisation.
int KpkCombo(int message, uint32_t codeControl, uint32_t nameControl, void* block, bool import) {
    auto* kpk = static_cast<tervane::KpkComboBlock*>(block);
    if (kpk == nullptr || kpk->record == nullptr) return 0;
    const Fields fields = FieldsOf(codeControl, nameControl);
    SetYear(kpk->year);
    g_p.budget = kpk->budget;
    switch (message) {
        case kv::kComboClear:
            return Clear(fields, kpk->record, nameControl, fields.code);
        case kv::kComboSelect:
            if (import)
                return ChooseFrom(ImportKpkListText(Server()), "qListKPK", {&g_pDtBeg, &g_pDtEnd, &g_pBjt}, g_kpkRow,
                                  fields, kpk->record, Copy::kText);
            // The arguments ask for the "all" row, no pending edits and no restriction to one
            // organisation.
            return SelectKshKpk(fields.code, fields.name, kpk->record, kpk->budget, kpk->year, false, false, 0);
        case kv::kComboEdited:
            // Both fields are needed because their names become part of the lookup text; the typed
            // code itself is bound through the code field.
            if (fields.code == nullptr || fields.name == nullptr) return 0;
            return LookUp(KpkLookupText(Server(), fields.code->name, fields.name->name),
                          {fields.code, &g_pDtBeg, &g_pDtEnd, &g_pBjt}, &g_kpkRow[0], fields.name, kpk->record);
        case kv::kComboShow:
            g_row.record = *kpk->record;
            ShowRecord(sql::kKpkOfRecord, &g_kpkRow[0], fields, fields.code);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

// Fills all five parameters before the text is run. Organisation 0 means no restriction: the text
// is then requested without the organisation condition, though the parameter is still passed. The
// record is written only on a choice.
int SelectKshKpk(MeroFD* codeField, MeroFD* nameField, int32_t* record, uint8_t budget, int16_t year, bool withEdits,
                 bool withoutAll, int32_t organisation) {
    static int32_t g_organisation;
    static MeroFD g_prmRcdOrg = DataField("prmRcdOrg", &g_organisation, kTypeInt32);
    SetYear(year);
    g_p.budget = budget;
    SetStation();
    g_organisation = organisation;
    const std::string text =
        KpkListText(Server(), {.withAll = !withoutAll, .withOrganisation = organisation != 0, .withEdits = withEdits});
    return ChooseFrom(text, "qListKPK", {&g_pDtBeg, &g_pDtEnd, &g_pBjt, &g_pStn, &g_prmRcdOrg}, g_kpkRow,
                      {codeField, nameField}, record, Copy::kValue);
}

int KshKPKCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block) {
    return KpkCombo(message, codeControl, nameControl, block, false);
}

int KshImpKPKCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block) {
    return KpkCombo(message, codeControl, nameControl, block, true);
}

int KshKEKVCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block) {
    auto* kekv = static_cast<tervane::KekvComboBlock*>(block);
    if (kekv == nullptr || kekv->record == nullptr) return 0;
    const Fields fields = FieldsOf(codeControl, nameControl);
    // Computed for every message, so the bound type bit belongs to the same flags from which the
    // list and lookup texts are built.
    g_p.typeBit = KekvTypeBit(kekv->flags);
    switch (message) {
        case kv::kComboClear:
            return Clear(fields, kekv->record, nameControl, fields.code);
        case kv::kComboSelect:
            return ChooseFrom(KekvListText(Server(), kekv->flags), "qListKEKV", {&g_pTypKEKV}, g_kekvRow, fields,
                              kekv->record, Copy::kValue);
        case kv::kComboEdited:
            if (fields.code == nullptr || fields.name == nullptr) return 0;
            return LookUp(KekvLookupText(Server(), fields.code->name, fields.name->name, kekv->flags),
                          {fields.code, &g_pTypKEKV}, &g_kekvRow[0], fields.name, kekv->record);
        case kv::kComboShow: {
            g_row.record = *kekv->record;
            // The field's name decides which statement reads the record: only an exact match
            // selects the additional KEKV's. Renaming that field on the form would switch it to
            // the ordinary one.
            const bool additional =
                fields.code != nullptr && std::string_view(fields.code->name) == "sKshDet_KEKVCdDop";
            ShowRecord(additional ? sql::kKekvDopOfRecord : sql::kKekvOfRecord, &g_kekvRow[0], fields, fields.code);
            return 0;
        }
        default:
            return 0;
    }
}

int KshKDBCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block) {
    auto* kdb = static_cast<tervane::KdbComboBlock*>(block);
    if (kdb == nullptr || kdb->record == nullptr) return 0;
    const Fields fields = FieldsOf(codeControl, nameControl);
    switch (message) {
        case kv::kComboClear:
            return Clear(fields, kdb->record, nameControl, fields.code);
        case kv::kComboSelect:
            // Only the list binds the year's bounds and the station; the lookup binds the typed
            // code alone.
            SetYear(kdb->year);
            SetStation();
            return ChooseFrom(KdbListText(Server()), "qListKDB", {&g_pDtBeg, &g_pDtEnd, &g_pStn}, g_kdbRow, fields,
                              kdb->record, Copy::kValue);
        case kv::kComboEdited:
            if (fields.code == nullptr || fields.name == nullptr) return 0;
            return LookUp(KdbLookupText(Server(), fields.code->name, fields.name->name), {fields.code}, &g_kdbRow[0],
                          fields.name, kdb->record);
        case kv::kComboShow: {
            // The buffers outlive the call, so without clearing them a record that is not found
            // would show the name of the previous one. Cleared, it gives "Все" in the code field
            // and an empty name.
            rt::XClearFld(&g_ppFDCd);
            rt::XClearFld(&g_ppFDNm);
            g_row.record = *kdb->record;
            ob::NamedQuery query(sql::kKdbOfRecord, {&g_kdbRow[0]}, {&g_ppFDCd, &g_ppFDNm});
            const bool found = query.Run() && query.Next();
            if (fields.code != nullptr) rt::XSetFldText(fields.code, found ? g_kdbCode : kAll);
            if (fields.name != nullptr) rt::XSetFldText(fields.name, g_kdbName);
            return 0;
        }
        default:
            return 0;
    }
}

// Here "Все" belongs in the name field, unlike in the other combos. A typed code is not looked up:
// the edited message falls to the default and returns 0.
int KshOrgCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block) {
    auto* org = static_cast<tervane::OrgComboBlock*>(block);
    // Without a block there is no record to write: nothing to do.
    if (org == nullptr || org->record == nullptr) return 0;
    const Fields fields = FieldsOf(codeControl, nameControl);
    switch (message) {
        case kv::kComboClear:
            return Clear(fields, org->record, nameControl, fields.name);
        case kv::kComboSelect:
            return SelectKshOrg(fields.code, fields.name, org->record);
        case kv::kComboShow: {
            static int32_t g_record;
            static MeroFD g_fdRcdOrg = DataField("fdRcdOrg", &g_record, kTypeInt32);
            g_record = *org->record;
            // The code field is passed as null, so showing a record fills the name only, while
            // clearing empties both.
            ShowRecord(sql::kOrgOfRecord, &g_fdRcdOrg, {nullptr, fields.name}, fields.name);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace velta::estimates
