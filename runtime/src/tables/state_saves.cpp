// State saves: a table's position as a stack of the table service's handles per table name,
// plain and with a save kind; and the exit check of every saved state.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "field_saves.h"
#include "service_call.h"
#include "velta/error.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::rt {

namespace {

using S = IMeroBaseService;

// Keeps table positions on stacks, one per table name, so that nested code can move a table and
// put it back. A store first offers the work to the table's own handler; otherwise it takes a
// handle from the table service and pushes it. The matching drop takes the newest handle, restores
// or frees it, and pops it. Plain saves and saves with a kind live in separate maps, so a save
// made one way cannot be dropped the other way. The exit check reports what is left and empties
// both maps.
struct CollatedLess {
    // Names that collate as equal share one stack even when their bytes differ. The order follows
    // the current collation locale, so a locale change while saves are held could make a lookup
    // miss its key.
    bool operator()(const std::string& a, const std::string& b) const { return std::strcoll(a.c_str(), b.c_str()) < 0; }
};

// The kind stays with the handle because it was the mode of the save: a restore passes it back,
// and a drop compares its own kind with it.
struct TBaseSttEx {
    int32_t kind;
    PositionHandle handle;
};

// The vector is the stack and its back the newest save. Pop erases a stack that becomes empty, so
// a key in the map means an outstanding save; the exit check relies on that.
template <class Save>
using SaveMap = std::map<std::string, std::vector<Save>, CollatedLess>;

// A function-local static is built at the first call, so it is there even for a store made while
// other units are still being initialised.
SaveMap<PositionHandle>& StateSaves() {
    static SaveMap<PositionHandle> saves;
    return saves;
}

SaveMap<TBaseSttEx>& ExtendedSaves() {
    static SaveMap<TBaseSttEx> saves;
    return saves;
}

// The procedure and the title are separate because they differ for a drop, whose title comes from
// DropTitle.
void ReportNullTable(const char* procedure, const char* title, const char* sourceFile, unsigned line) {
    VELTA_REPORT(procedure, kReportAlways)
    (title, "!pBase\nМодуль %s (%s)\nFile: %s, Line: %u", g_moduleRecord.code, g_moduleRecord.author, sourceFile, line);
}

// Reads the table's name directly, so the table must not be null; both drops have ruled that out
// before they get here.
void ReportNoSave(const char* procedure, const char* title, TableDescr* table, const char* sourceFile, unsigned line) {
    VELTA_REPORT(procedure, kReportAlways)
    (title, "Вызов без s_StoreBaseStt(%s)\nМодуль %s (%s)\nFile: %s, Line: %u", table->name, g_moduleRecord.code,
     g_moduleRecord.author, sourceFile, line);
}

// A table whose event handler is active takes the call itself (switched off around it).
bool HandledByTable(TableDescr* table, int command, int flag) {
    // With no service bound this answers 0, and the caller goes on to its own stack code.
    if (!ServiceCall<&S::HandlerActive>(table)) return false;
    TableHandler handler = ServiceCall<&S::GetHandler>(table);
    if (handler == nullptr) return false;
    // Switched off first so that table calls made inside the handler do not lead back into it.
    ServiceCall<&S::EnableHandler>(table, 0);
    handler(table, command, flag);
    ServiceCall<&S::EnableHandler>(table, 1);
    return true;
}

// The handle is released through the open table, not through the service; with no open table there
// is nothing to release it through and the call does nothing.
void FreeState(TableDescr* table, PositionHandle handle) {
    if (table->openTable != nullptr) static_cast<IMeroTable*>(table->openTable)->FreeState(handle);
}

// Where a store was called from, for its messages.
struct Caller {
    const char* procedure;
    const char* sourceFile;
    unsigned line;
};

// Saves the position with the mode and pushes what `make` makes of its handle, unless the
// table's handler takes the call. A position the service cannot save is reported: the caller's
// later restore would otherwise find nothing, or another scope's save.
template <class Save, class Make>
int Store(SaveMap<Save>& saves, TableDescr* table, int mode, const Caller& caller, Make make) {
    // Answers 1 with nothing pushed, so the handler has to take the matching drop as well, or that
    // drop will find no save here.
    if (HandledByTable(table, kHandlerStoreState, 0)) return 1;
    PositionHandle handle = 0;
    if (!ServiceCall<&S::SavePos>(table, &handle, mode)) {
        VELTA_REPORT(caller.procedure, kReportAlways)
        ("Error", "Не удалось сохранить состояние БД %s\nМодуль %s (%s)\nFile: %s, Line: %u", table->name,
         g_moduleRecord.code, g_moduleRecord.author, caller.sourceFile, caller.line);
        return 0;
    }
    // Tables without a name all share one key. `make` gives either the bare handle or the handle
    // together with its kind.
    saves[table->name ? table->name : ""].push_back(make(handle));
    return 1;
}

// The table's newest save, or null.
template <class Save>
Save* Newest(SaveMap<Save>& saves, TableDescr* table) {
    // Uses find and not the index operator, which would leave an empty stack behind for the exit
    // check to report.
    auto it = saves.find(table->name ? table->name : "");
    // The pointer is good only until the next push or pop for this table.
    return it == saves.end() || it->second.empty() ? nullptr : &it->second.back();
}

// Must follow a successful Newest for the same table, as the iterator is used without a test. It
// ends the life of the save Newest pointed to, so callers finish with the handle first.
template <class Save>
void Pop(SaveMap<Save>& saves, TableDescr* table) {
    auto it = saves.find(table->name ? table->name : "");
    it->second.pop_back();
    if (it->second.empty()) saves.erase(it);
}

// Names the first table left with a save, then forgets them all; false when any was left.
template <class Save>
bool CheckStateMap(SaveMap<Save>& saves) {
    const bool left = !saves.empty();
    if (left) VELTA_REPORT("s_CheckBaseStt", kReportAlways)
    ("s_CheckBaseStt", "Не восстановлено состояние БД %s", saves.begin()->first.c_str());
    // Emptied so that a second check does not report the same saves again.
    saves.clear();
    return !left;
}

const char* DropTitle(bool extended, int restore) {
    if (extended) return restore ? "s_RestBaseSttEx" : "s_ClearBaseSttEx";
    return restore ? "s_RestBaseStt" : "s_ClearBaseStt";
}

}  // namespace

int s_StoreBaseSttPrm(TableDescr* table, const char* sourceFile, unsigned line) {
    if (table == nullptr) {
        ReportNullTable("s_StoreBaseSttPrm", "Error", sourceFile, line);
        return 0;
    }
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // The report is a warning only: the state is saved all the same.
    if (table->tableKind == kTableFile && info != nullptr && info->developer != 0)
        VELTA_REPORT("s_StoreBaseSttPrm", kReportAlways)
    ("Внимание", "вредоносный код  Tabl %s  \nМодуль %s (%s)\nFile: %s, Line: %u", table->name, g_moduleRecord.code,
     g_moduleRecord.author, sourceFile, line);
    return Store(StateSaves(), table, 0, Caller{"s_StoreBaseSttPrm", sourceFile, line},
                 [](PositionHandle handle) { return handle; });
}

// A nonzero restore puts the position back, zero only frees the handle, and both pop the newest
// save. After two stores of one table, the first drop works on the second handle and the second
// drop on the first.
int s_DropBaseSttPrm(TableDescr* table, int restore, const char* sourceFile, unsigned line) {
    const char* title = DropTitle(false, restore);
    if (table == nullptr) {
        ReportNullTable("s_DropBaseSttPrm", title, sourceFile, line);
        return 0;
    }
    if (HandledByTable(table, kHandlerDropState, restore)) return 1;
    PositionHandle* handle = Newest(StateSaves(), table);
    if (handle == nullptr) {
        ReportNoSave("s_DropBaseSttPrm", title, table, sourceFile, line);
        return 0;
    }
    if (restore)
        ServiceCall<&S::RestPos>(table, *handle, 0);
    else
        FreeState(table, *handle);
    Pop(StateSaves(), table);
    return 1;
}

// The kind serves twice: as the mode of the service's save and as the value a later drop is
// measured against.
int s_StoreBaseSttExPrm(TableDescr* table, int32_t kind, const char* sourceFile, unsigned line) {
    if (table == nullptr) {
        ReportNullTable("s_StoreBaseSttExPrm", "Error", sourceFile, line);
        return 0;
    }
    return Store(ExtendedSaves(), table, kind, Caller{"s_StoreBaseSttExPrm", sourceFile, line},
                 [kind](PositionHandle handle) {
                     return TBaseSttEx{kind, handle};
                 });
}

int s_DropBaseSttExPrm(TableDescr* table, int32_t kind, int restore, const char* sourceFile, unsigned line) {
    const char* title = DropTitle(true, restore);
    if (table == nullptr) {
        ReportNullTable("s_DropBaseSttExPrm", title, sourceFile, line);
        return 0;
    }
    // Tested before the handler is asked. The save of a closed table stays on its stack.
    if (!XIsOpen(table)) {
        VELTA_REPORT("s_DropBaseSttExPrm", kReportAlways)
        (title, "БД %s не открыта\nМодуль %s (%s)\nFile: %s, Line: %u", table->name, g_moduleRecord.code,
         g_moduleRecord.author, sourceFile, line);
        return 0;
    }
    if (HandledByTable(table, kHandlerDropState, restore)) return 1;
    TBaseSttEx* save = Newest(ExtendedSaves(), table);
    if (save == nullptr) {
        ReportNoSave("s_DropBaseSttExPrm", title, table, sourceFile, line);
        return 0;
    }
    // A restore needs a kind no lower than the stored one. For a save of kind 1, a drop with 1 or
    // 2 restores in mode 1, while a drop with 0 reports, frees the handle and leaves the position
    // alone.
    if (!restore) {
        FreeState(table, save->handle);
    } else if (kind >= save->kind) {
        ServiceCall<&S::RestPos>(table, save->handle, save->kind);
    } else {
        VELTA_REPORT("s_DropBaseSttExPrm", kReportAlways)
        (title,
         "Для таблицы %s\nвызов со MERO_TYPE_STORESTAUS %u\nсохранение было выполнено со MERO_TYPE_STORESTAUS "
         "%u\nНевозможно выполнить восстановление состоянияМодуль %s (%s)\nFile: %s, Line: %u",
         table->name, static_cast<unsigned>(kind), static_cast<unsigned>(save->kind), g_moduleRecord.code,
         g_moduleRecord.author, sourceFile, line);
        FreeState(table, save->handle);
    }
    // Even a refused restore uses up its save, so the stores and drops of the outer scopes still
    // match.
    Pop(ExtendedSaves(), table);
    return 1;
}

int s_CheckBaseStt() {
    bool clean = CheckFieldSaves("Не восстановлены поля БД");
    // The check stands to the left of && so that it runs after an earlier failure too; the other
    // way round, its map would be neither reported nor emptied.
    clean = CheckStateMap(StateSaves()) && clean;
    clean = CheckStateMap(ExtendedSaves()) && clean;
    return clean ? 1 : 0;
}

// A null table makes both ends of the scope do nothing. Both ends use the same kind, so the drop's
// comparison of kinds holds.
ScopeState::ScopeState(TableDescr* table, int32_t kind) : table_(table), kind_(kind) {
    if (table_ != nullptr) s_StoreBaseSttExPrm(table_, kind_, "sysscope", __LINE__);
}

// Inner scopes are destroyed before outer ones, which matches the newest-first order of the stack.
ScopeState::~ScopeState() {
    if (table_ != nullptr) s_DropBaseSttExPrm(table_, kind_, 1, "sysscope", __LINE__);
}

}  // namespace velta::rt
