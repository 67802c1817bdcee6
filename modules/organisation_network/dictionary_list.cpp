/*
 * Runs a modal list of one dictionary kind and turns the chosen rows into working links, with an
 * executor editor on top of it. RunDictionaryList stores the kind in g_kind, and KshDictProc then
 * drives the rest: opening reads the rows, OK adds the links, and the insert, edit and delete
 * commands change executors and read the rows anew. The handlers share file-level state (the kind,
 * the current row, the list and its query), so one list can run at a time. The list uses the
 * query's data set, so it has to be ended before the query is released.
 */
#include "dictionary_list.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "executor_editor.h"
#include "form_endings.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;
namespace quentar = decl::quentar;
namespace ob = obligations;

constexpr uint32_t kListGrid = 0x9000001;
constexpr uint32_t kMarkedRows = 2972;
constexpr uint32_t kCodeControl = 0x6000001;
constexpr uint32_t kNameControl = 0x6000002;
constexpr uint32_t kNumberControl = 0x6000003;
constexpr int kTask = 730;
constexpr int32_t kListKind = 22;
constexpr uint32_t kKeyIndex = 1;
constexpr size_t kExecutorCodeChars = 10;
constexpr size_t kExecutorNameChars = 255;

enum Command : int { kAdd = 338, kEdit = 318, kDeleteRow = 322 };

class Form final : public MeroBFrame {
public:
    explicit Form(const char* resource) : MeroBFrame(resource, &rt::g_meroModule) {}
};
Form g_listForm("FIN\\wKshDict");
Form g_editorForm("FIN\\wKshDictEdt");

// The list's rows, and for each kind the data source, its unique key and the link table whose
// numbering a new link takes.
struct Row {
    int32_t rcd;
    char code[TextBytes(30)];
    char name[TextBytes(512)];
};
struct KindSetting {
    const sql::Statement& rows;
    const char* key;
    TableDescr* links;
};
// The default branch serves executors, so a new link kind needs its own case here; without one it
// would list executors and number its links from their table.
KindSetting SettingOf(LinkKind kind) {
    switch (kind) {
        case kProgrammeLinks:
            return {sql::kDictionaryKpkv, "SysKbk_Rcd", &g_kshOrgKpkTable};
        case kKdbLinks:
            return {sql::kDictionaryKdb, "KshKDB_Rcd", &g_kshOrgKdbTable};
        default:
            return {sql::kDictionaryExecutors, "KshKVV_Rcd", &g_kshOrgKvvTable};
    }
}

LinkKind g_kind = kExecutorLinks;
// The query writes the current record here through g_rowFields, so code that reads g_row first
// asks HasRow whether there is a current record.
Row g_row;
// The first name is a starting value: ReadRows replaces it with the key of the kind being shown.
// The other two names stay, so each kind's statement has to return fCd and fNm.
MeroFD g_rowFields[] = {DataField("KshKVV_Rcd", &g_row.rcd, kTypeInt32), DataField("fCd", g_row.code, kTypeText, 30),
                        DataField("fNm", g_row.name, kTypeText, 512)};
kavune::DsrxList g_list;
std::optional<ob::NamedQuery> g_rows;

rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;

bool HasRow() { return g_list.dataSet != nullptr && rt::XHasRecord(g_list.dataSet) != 0; }
bool HasRows() { return g_list.dataSet != nullptr && rt::XNotEmpty(g_list.dataSet) != 0; }

// The window library lets go of the list before the query behind the data set is destroyed; in the
// other order it would end a list over released rows. The pointer is null afterwards, so a second
// call ends nothing twice.
void CloseRows() {
    if (g_list.dataSet != nullptr) s_DSRX_Term_(&g_list);
    g_list.dataSet = nullptr;
    g_rows.reset();
}

// Add, edit and delete are the executors' only; edit and delete need rows (and act
// on the current one).
void MenuStates() {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    const bool executors = g_kind == kExecutorLinks;
    for (int item : {kAdd, kEdit, kDeleteRow}) {
        s_Mnu_ItemFlag_(0, item, kavune::kMenuHidden, executors ? 0 : 1);
        // The flag is 0 when the item can be used: in an executor list without rows, add gets 0
        // while edit and delete get 1.
        s_Mnu_ItemFlag_(0, item, kavune::kMenuDisabled, executors && (item == kAdd || HasRows()) ? 0 : 1);
    }
}

// The kind's rows anew; false when the window library refuses the list.
bool ReadRows() {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_SDRX_SetMarkAbsField_> s_SDRX_SetMarkAbsField_;
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    CloseRows();
    const KindSetting setting = SettingOf(g_kind);
    // The name is set before the query is built over the fields, so the record number is read from
    // the key column of this kind.
    g_rowFields[0].name = setting.key;
    g_rows.emplace(setting.rows, std::initializer_list<MeroFD*>{}, g_rowFields);
    if (!g_rows->Run()) return false;
    g_list.dataSet = g_rows->DataSet();
    // The same key serves as index, unique key and mark field, so a mark stands for a record
    // number and Chosen can return it directly.
    if (rt::XHasIndex(g_list.dataSet, kKeyIndex) == 0) rt::XDefineIndex(g_list.dataSet, kKeyIndex, setting.key);
    if (s_DSRX_InitEx_(&g_list, rt::g_meroModule) == 0) return false;
    s_DSRX_SetUniqueKeys_(&g_list, setting.key);
    s_SDRX_SetMarkAbsField_(&g_list, setting.key);
    s_DSRX_Refresh_(&g_list, 0);
    // A reread can empty or fill the list, which decides whether edit and delete are enabled.
    MenuStates();
    return true;
}

bool Open() {
    // A cleared list has no data set, so the CloseRows call inside ReadRows does not try to end
    // one from an earlier run.
    g_list = {};
    g_list.frame = &g_listForm;
    g_list.grid = kListGrid;
    g_list.task = kTask;
    g_list.twenty = kListKind;
    // The same number is used when marks are read, counted and cleared; a different one here would
    // leave Chosen without marks to find.
    g_list.markSet = kMarkedRows;
    return ReadRows();
}

// The marked records, else the current row's.
std::vector<int32_t> Chosen() {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    std::vector<int32_t> chosen;
    int32_t record = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(kMarkedRows, &record); more != 0;
         more = s_GetNextMarkRcd_(kMarkedRows, &record))
        chosen.push_back(record);
    // With marks on records 5 and 9 the answer is those two even if the current row is 12. Without
    // marks it is 12, and in an empty list it is nothing.
    if (chosen.empty() && HasRow()) chosen.push_back(g_row.rcd);
    return chosen;
}

// A new working link of the kind, unless the workstation's list has it; the check and the insert
// share one transaction.
void AddChosenLink(int32_t linked) {
    TmpSRecord& row = g_kshTmpS;
    rt::TableTransaction transaction(&g_kshTmpSTable);
    if (!transaction.IsOpen()) return;
    // The cleared buffer becomes the search key of station, kind and linked record. A hit means
    // the link is already listed, and the function leaves without a commit.
    row = {};
    row.station = static_cast<int32_t>(rt::XSystemInfo().station);
    row.part = g_kind;
    row.idKls = linked;
    rt::XSetIndex(&g_kshTmpSTable, kKeyIndex, VELTA_SOURCE_FILE, __LINE__);
    if (rt::XGetKey(&g_kshTmpSTable, VELTA_SOURCE_FILE, __LINE__) != 0) return;
    const int32_t number = maltorn::s_InsertRecordPrm_(SettingOf(g_kind).links, __FILE_NAME__, __LINE__);
    if (number == 0) return;
    // The key search used this same buffer, so the row is composed in full again, now with its
    // number. The last value is the operation, 1 for a new link.
    row = {number, static_cast<int32_t>(rt::XSystemInfo().station), g_kind, linked, 1};
    if (rt::XInsert(&g_kshTmpSTable) != 0) transaction.Commit();
}

void TakeChosen() {
    for (int32_t linked : Chosen()) AddChosenLink(linked);
    s_ClearMarks_(kMarkedRows);
}

void DeleteExecutors() {
    // The menu item is hidden for the other kinds, but the delete request event leads here as
    // well, so the kind is checked again.
    if (g_kind != kExecutorLinks) return;
    const std::vector<int32_t> chosen = Chosen();
    if (chosen.empty()) return;
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    // The wording follows the rule of Chosen: marks win over the current row.
    const char* question =
        s_SizeMarker_(kMarkedRows, 0) != 0 ? "Удалить выделенные записи?" : "Удалить текущую запись?";
    if (rt::XQueryBoxStr("Удаление", "%s", 0, 0, question) != decl::maltorn::kAnswerYes) return;
    for (int32_t executor : chosen) {
        int32_t record = executor;
        MeroFD param = DataField("KshKVV_Rcd", &record, kTypeInt32);
        ob::NamedQuery(sql::kDeleteExecutor, {&param}, {}).Run();
    }
    // The marks go before the reread, since they name records that were just deleted.
    s_ClearMarks_(kMarkedRows);
    ReadRows();
}

void EditExecutor(bool isNew) {
    if (g_kind != kExecutorLinks || (!isNew && !HasRow())) return;
    // The editor's name and number controls are bound to this buffer, so it is filled before the
    // form opens. A new executor starts from zeros.
    g_kshKvv = {};
    if (!isNew) {
        g_kshKvv.rcd = g_row.rcd;
        rt::XStrCopy(g_kshKvv.num, g_row.code, kExecutorCodeChars);
        rt::XStrCopy(g_kshKvv.name, g_row.name, kExecutorNameChars);
    }
    if (!RunExecutorEditor(isNew)) return;
    SaveExecutor(isNew);
    ReadRows();
}

// The editor's code control holds the code as typed; the number on opening is the one in force.
struct EditorState {
    bool isNew;
    int32_t codeInForce;
    char code[TextBytes(10)];
};
EditorState g_editor;
MeroFD g_codeField = DataField("sKshKVVCode", g_editor.code, kTypeText, 10);

MeroFD* ExecutorField(const char* name) {
    // The table's field list ends with a null pointer. A name that is not in it gives null, which
    // is then what BindControl receives.
    for (MeroFD* const* field = g_kshKvvTable.fields; field != nullptr && *field != nullptr; ++field)
        if (std::strcmp((*field)->name, name) == 0) return *field;
    return nullptr;
}

int KshDictEdtProc(int event, intptr_t) {
    if (EndOnCancel(event)) return 0;
    switch (event) {
        case kEventOpened:
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->BindControl(&g_editorForm, kCodeControl, &g_codeField);
                rt::g_meroWindow->BindControl(&g_editorForm, kNameControl, ExecutorField("KshKVV_Name"));
                rt::g_meroWindow->BindControl(&g_editorForm, kNumberControl, ExecutorField("KshKVV_Num"));
            }
            return 0;
        case kEventOk:
            // A refused code returns without XEndForm, so the editor stays open with the focus on
            // the code, and RunExecutorEditor gives true for an accepted code alone.
            if (!AcceptExecutorCode(g_editor.code, g_editor.isNew, g_editor.codeInForce)) {
                if (rt::g_meroWindow != nullptr)
                    rt::g_meroWindow->SetFocus(nullptr, kCodeControl, __FILE_NAME__, __LINE__);
                return 1;
            }
            rt::XEndForm(kEventOk);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

int KshDictProc(int event, intptr_t argument) {
    // The window library sees the event first, and a non-zero answer ends the handling; the cases
    // below get what the list did not take.
    if (s_DSRX_Proc_(&g_list, event, argument) != 0) return 1;
    if (EndOnCancel(event)) return 0;
    switch (event) {
        case kEventOpened:
            return Open() ? 0 : 1;
        case kEventMenuStates:
            MenuStates();
            return 0;
        case kEventOk:
            // The links are taken before the form ends, because without marks Chosen needs the
            // current record, and the closing event releases the rows.
            TakeChosen();
            rt::XEndForm(kEventOk);
            return 0;
        case kEventDeleteRequest:
        case kDeleteRow:
            DeleteExecutors();
            return 0;
        case kEventInsertRequest:
        case kAdd:
            EditExecutor(true);
            return 0;
        case kEdit:
            EditExecutor(false);
            return 0;
        case kEventClosing:
            s_ClearMarks_(kMarkedRows);
            CloseRows();
            return 0;
        default:
            return 0;
    }
}

bool RunDictionaryList(LinkKind kind) {
    // Set before the form runs, because the opening event already reads the rows of this kind.
    g_kind = kind;
    const CFormCallback callback(&KshDictProc);
    return rt::XRunForm(&g_listForm, &callback, &rt::g_meroModule) == kEventOk;
}

bool RunExecutorEditor(bool isNew) {
    // For executor record 57 the control shows 57 and codeInForce is 57, so the code check
    // receives both the typed and the former value. A new executor starts with an empty code.
    g_editor = {isNew, g_kshKvv.rcd, {}};
    if (!isNew) std::snprintf(g_editor.code, sizeof g_editor.code, "%d", g_kshKvv.rcd);
    const CFormCallback callback(&KshDictEdtProc);
    return rt::XRunForm(&g_editorForm, &callback, &rt::g_meroModule) == kEventOk;
}

}  // namespace velta::network
