// TestQuilmarRoutines: the budget module's routines with a module state of their own, callable by
// name.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "analytic_cards_routines.h"
#include "budget_access.h"
#include "budget_data.h"
#include "budget_tables.h"
#include "budget_window_routines.h"
#include "bulk_load.h"
#include "card_editor.h"
#include "cell_iter.h"
#include "checker_count.h"
#include "code_text.h"
#include "control_routines.h"
#include "date_rec.h"
#include "dictionaries.h"
#include "filter_view.h"
#include "full_bdj_routines.h"
#include "full_tree.h"
#include "host_procedures.h"
#include "level_builder.h"
#include "level_loader.h"
#include "matching_routines.h"
#include "month_caption.h"
#include "obligation_tables.h"
#include "pic_fields.h"
#include "plan_fact_routines.h"
#include "platform_wrappers.h"
#include "postings_view.h"
#include "record_guards.h"
#include "record_loop.h"
#include "reference_access.h"
#include "register_window_routines.h"
#include "report_engine.h"
#include "report_routines.h"
#include "routines_exports.h"
#include "stack_wrappers.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/tembarok.h"
#include "velta/boxes.h"
#include "velta/dictionaries.h"
#include "velta/fields.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/menus.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "visa_tables.h"
#include "wait_message.h"
#include "window_wrappers.h"
#include "windows_routines.h"

// Adapters that turn plain numbers, pointers and caller buffers into calls on the budget module's
// routines and hand the outcome back as a number, text or out-parameter. g_exports ties each
// function to its procedure, and kModuleFrame at the end passes that array and the table list to
// the platform. The amount, work-base and guard procedures share BdjParam's record buffer and
// overwrite it, so nothing in it should be expected to last from one call to the next. The import
// procedure runs the kind SetRecordLoop stored before it, and the closing form's handler works on
// what RunClosingForm stores just before the form runs.
VELTA_MODULE_RECORD("TestQuilmarRoutines", "TEST QUILMAR ROUTINES", "TST", Direct)

namespace {

namespace test_quilmar_routines = velta::decl::test_quilmar_routines;
namespace bdj = velta::budget;

velta::MeroFD* ModuleField(int32_t index) {
    // The index is signed, so both ends are checked. A caller can count up from 0 and stop at the
    // first null.
    return index >= 0 && index < bdj::kModuleFieldCount ? &bdj::g_moduleFields[index] : nullptr;
}

int32_t DsrCreate(void* recordSet, int32_t argument3, int32_t argument4, int32_t argument5, int32_t argument6,
                  uint8_t argument7, int32_t argument8) {
    return bdj::DsrCreate(recordSet, argument3, argument4, argument5, argument6, argument7, argument8) ? 1 : 0;
}

int32_t DsrDestroy(void* recordSet) {
    bdj::DsrDestroy(recordSet);
    // The 1 says only that the call came back; nothing of the wrapper's own outcome is passed on.
    return 1;
}

int32_t StartCoffee(const char* text) {
    bdj::StartCoffee(text);
    return 1;
}

int32_t FinishCoffee() {
    bdj::FinishCoffee();
    return 1;
}

int32_t MenuItem(int32_t kind, int32_t menu, int32_t item, int32_t flag) {
    using Wrapper = void (*)(int, int, int);
    // The kind is the position in this array, so the order visible, enable, check is part of the
    // procedure's contract; an entry put in the middle would renumber the later kinds.
    constexpr Wrapper kWrappers[] = {velta::rt::XMnuItemVisible, velta::rt::XMnuItemEnable, velta::rt::XMnuItemCheck};
    // An unknown kind answers 0 before any menu is touched. The bound comes from the array, so an
    // added wrapper is accepted without a change here.
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kWrappers))) return 0;
    kWrappers[kind](menu, item, flag);
    return 1;
}

// The table's own amount descriptor over other storage: the column kind goes with the descriptor.
velta::MeroFD AmountFieldOver(const char* name, int64_t* storage) {
    // The descriptor is copied whole and only its name and storage are replaced, so type and scale
    // stay those of the amount column. Position 4 must remain the amount's place among the table's
    // fields. The copy keeps both pointers, so the name and the storage have to outlive its use.
    velta::MeroFD field = *bdj::g_bdjParamTable.fields[4];
    field.name = name;
    field.storage = storage;
    return field;
}

int32_t AmountRoundTrip(int64_t amount, int64_t* viaTable, int64_t* viaStatement) {
    static int32_t line;
    // The whole buffer is emptied first; otherwise fields left by an earlier procedure would go
    // into the inserted row.
    bdj::g_bdjParam = {};
    bdj::g_bdjParam.bdjRcd = 1;
    bdj::g_bdjParam.chRcd = ++line;
    bdj::g_bdjParam.sm = amount;
    if (!velta::rt::XInsert(&bdj::g_bdjParamTable)) return 0;
    const int64_t bookmark = velta::rt::XBookmark(&bdj::g_bdjParamTable);
    // The buffer still holds the amount from the insert. Zeroing it means that a non-zero amount
    // found after the jump to the bookmark was read from the row and is not a leftover.
    bdj::g_bdjParam.sm = 0;
    if (!velta::rt::XGotoBookmark(&bdj::g_bdjParamTable, bookmark)) return 0;
    *viaTable = bdj::g_bdjParam.sm;

    int64_t wanted = amount;
    int64_t found = 0;
    velta::MeroFD parameter = AmountFieldOver("pSm", &wanted);
    velta::MeroFD result = AmountFieldOver("BdjP_Sm", &found);
    // Declared after the two descriptors and their storage, so it is destroyed before them, as
    // locals go in reverse order.
    velta::rt::TSimpleQuery query;
    query.Params().Add(&parameter);
    query.Fields().Add(&result);
    // The parameter field is named like the placeholder after the colon and the result field like
    // the selected column. The || keeps Execute from running when Prepare failed.
    if (!query.Prepare("qwAmount", "select BdjP_Sm from BdjParam where BdjP_Sm = :pSm", 1) || !query.Execute())
        return 0;
    velta::rt::XTop(query.DataSet());
    // With no row found the answer is 0, though *viaTable has been written by then and
    // *viaStatement has not. An earlier row of the same amount would serve equally, since only the
    // amount is compared.
    if (!velta::rt::XNext(query.DataSet())) return 0;
    *viaStatement = found;
    return 1;
}

velta::PIC* ImportLayout(int32_t index) {
    // The list ends in a null and is walked instead of indexed, so a negative index or one past
    // the end matches nothing and falls through to null without reading beyond the list.
    for (int32_t i = 0; bdj::g_importLayouts[i] != nullptr; ++i)
        if (i == index) return bdj::g_importLayouts[i];
    return nullptr;
}
test_quilmar_routines::DateParts PartsOf(bdj::TDateRec date) {
    // The braces fill DateParts by position, so this order has to follow the struct's fields: day,
    // month, year, number. DateNum gives a pointer, which is read while the date still exists.
    return {date.GetDay(), date.Month(), date.Year(), *date.DateNum()};
}

int32_t DateFromNum(uint32_t number, test_quilmar_routines::DateParts* out) {
    *out = PartsOf(bdj::TDateRec::FromNum(number));
    return 1;
}

int32_t DateFromDMY(int32_t day, int32_t month, int32_t year, test_quilmar_routines::DateParts* out) {
    *out = PartsOf(bdj::TDateRec::FromDMY(day, month, year));
    return 1;
}

int32_t DateStep(uint16_t number, int32_t step, int32_t count, uint8_t flag, test_quilmar_routines::DateParts* out) {
    bdj::TDateRec date = bdj::TDateRec::FromNum(number);
    // At most one of these applies. A step outside 0 to 3 leaves the date as it was, and the
    // answer is still 1 with the parts of the unmoved date. The flag matters to the week step
    // alone.
    if (step == 0) date.AddDays(count);
    if (step == 1) date.AddMonths(count);
    if (step == 2) date.AddYears(count);
    if (step == 3) date.AddWeeks(flag, count);
    *out = PartsOf(date);
    return 1;
}

int32_t WeekOfYear(uint16_t number) { return bdj::TDateRec_WeekOfYear(bdj::TDateRec::FromNum(number)); }

int32_t DateText(uint16_t number, int32_t kind, char* text, size_t size) {
    bdj::TDateRec date = bdj::TDateRec::FromNum(number);
    // Any kind other than 0 gives the month caption.
    const std::string& written = kind == 0 ? date.FormatLong(0) : bdj::MonthCol::Caption(date, 0);
    // The text goes in as an argument of "%s", so a percent sign in it is copied and not read as a
    // format.
    return velta::rt::XSPrintf(text, size, "%s", written.c_str());
}

velta::MeroFD* SetFieldScale(velta::MeroFD* field, int32_t decimals) {
    return velta::rt::SetFieldScale(field, decimals);
}

int32_t CopyPicFields(velta::TableDescr* base, char* text, size_t size, velta::MeroFD** bound, size_t boundSize) {
    velta::rt::TSimpleQuery statement;
    // One call does both halves: it returns the column list as text and adds the matching result
    // fields to the statement, which are read from there below.
    velta::rt::XSPrintf(text, size, "%s", bdj::CopyPicFields(base, statement));
    // The answer is one less than the field list's own count, so a list counting 5 entries answers
    // 4 and its last entry is not copied out.
    const uint32_t count = statement.Fields().Count() - 1;
    // Copying stops at the caller's capacity while the answer stays the full count: with 6 fields
    // and room for 4, four pointers are written and 6 is answered, which tells the caller the
    // array was too short.
    for (uint32_t i = 0; i < count && i < boundSize; ++i) bound[i] = statement.Fields().Items()[i];
    return static_cast<int32_t>(count);
}

int32_t WaitMsgStart(const char* text) {
    bdj::WaitMsgStart(text);
    // The wait is ended at once through the same call that ends StartCoffee's, so no indicator is
    // left on for the next procedure.
    bdj::FinishCoffee();
    return 1;
}

int32_t MessBoxFmt(const char* caption, const char* argument) {
    return velta::rt::XMessBoxFmt(caption, "%s", argument);
}

// A work base of BdjParam's shape, filled with one row per sum when it is opened.
velta::TableDescr* SumsWorkBase(const int64_t* sums, int32_t count, bool open) {
    velta::TableDescr* work = velta::rt::DmFindFD(&bdj::g_bdjParamTable, "BdjImpWork");
    // With open false the base goes back unopened and without rows, and the sums are not looked
    // at; this gives the loader a closed source.
    if (work == nullptr || !open) return work;
    velta::rt::XOpen(work, 0);
    for (int32_t i = 0; i < count; ++i) {
        bdj::g_bdjParam = {};
        bdj::g_bdjParam.bdjRcd = 7;
        bdj::g_bdjParam.chRcd = i + 1;
        bdj::g_bdjParam.sm = sums[i];
        velta::rt::XInsert(work);
    }
    return work;
}

int32_t BulkLoadSums(const int64_t* sums, int32_t count, int32_t open) {
    velta::TableDescr* work = SumsWorkBase(sums, count, open != 0);
    const bool loaded = bdj::DtBulkLoadAll(&bdj::g_bdjParamTable, work);
    // The loader's answer is already held in a local, so the work base is released after a failed
    // load as well as a good one.
    velta::rt::DmFreeBase(work);
    return loaded ? 1 : 0;
}

int32_t BulkLoadInto(const char* table, int64_t sum) {
    velta::TableDescr target = bdj::g_bdjParamTable;
    target.name = table;
    // The copied descriptor would otherwise still point at BdjParam's open table, whatever its new
    // name. Only the copy is changed; the module's own descriptor keeps its name and its open
    // table.
    target.openTable = nullptr;
    velta::TableDescr* work = SumsWorkBase(&sum, 1, true);
    const bool loaded = bdj::DtBulkLoadAll(&target, work);
    velta::rt::DmFreeBase(work);
    return loaded ? 1 : 0;
}

int32_t DsrxRefresh(int32_t kind) {
    velta::decl::kavune::DsrxList list;
    // Kind 0 takes the single-record refresh and any other number the full one. The list is a
    // fresh local, so nothing carries over from an earlier call.
    if (kind == 0)
        bdj::DsrxRefresh(&list);
    else
        bdj::DsrxRefreshAll(&list);
    return 1;
}

int32_t ClearImportLayout(velta::PIC* layout) {
    velta::rt::PicClearDataFlds(layout);
    return 1;
}

// The import hook's signature has no place for the kind, so it is kept here between the two calls.
// Until SetRecordLoop is called, the import runs as planned sums, and a kind once set stays for
// later imports.
bdj::BudgetImport g_loopKind = bdj::BudgetImport::kPlannedSums;

int32_t SetRecordLoop(int32_t kind) {
    // The number becomes the enum value as it is, so it has to be 0, 1 or 2.
    g_loopKind = static_cast<bdj::BudgetImport>(kind);
    return 1;
}

// The text of the layout's field of that name.
std::string LayoutText(velta::PIC* layout, const char* name) {
    // The search begins at the layout's third entry and runs to the closing null. Everything from
    // there on is taken to be a field descriptor, which the cast below relies on.
    for (velta::PIC* entry = layout + 2; *entry != nullptr; ++entry)
        if (std::strcmp((*entry)->name, name) == 0) {
            // A text field is read as a C string and any other type as one unsigned byte, so a
            // byte holding 2 gives "2". A wider numeric field would need a branch of its own.
            const auto* field = static_cast<const velta::MeroFD*>(*entry);
            return field->type == velta::kTypeText ? static_cast<const char*>(field->storage)
                                                   : std::to_string(*static_cast<const uint8_t*>(field->storage));
        }
    // A name the layout lacks shows up as a question mark in the protocol line, where an empty
    // string would look like an empty field.
    return "?";
}

int32_t ImportThroughLoop(void* script, int32_t* count, uint8_t) {
    static velta::rt::Proxy<velta::decl::tembarok::s_SysImp_WriteRecProtocol_> s_SysImp_WriteRecProtocol_;
    // The lambda captures nothing: the protocol proxy is static and the kind is at namespace
    // scope, so both are reached directly. It runs for a record after the loop has read it, when
    // the layout's fields hold that record's values.
    const bdj::LoopEnd end = bdj::RunRecordLoop(g_loopKind, script, count, [] {
        std::string line;
        // Planned sums write one field, obligations two joined by a bar: a code "12" with type 1
        // gives "12|1".
        switch (g_loopKind) {
            case bdj::BudgetImport::kPlannedSums:
                line = LayoutText(bdj::PlannedSumLayout(), "E_BDJ_NUM");
                break;
            case bdj::BudgetImport::kLegalObligations:
                line = LayoutText(bdj::LegalObligationLayout(), "IREC_DCCD") + "|" +
                       LayoutText(bdj::LegalObligationLayout(), "IREC_PtnType");
                break;
            case bdj::BudgetImport::kFinancialObligations:
                line = LayoutText(bdj::FinancialObligationLayout(), "IFIN_DCCD") + "|" +
                       LayoutText(bdj::FinancialObligationLayout(), "IFIN_PtnType");
                break;
        }
        s_SysImp_WriteRecProtocol_(line.c_str());
        return bdj::RecordOutcome::kWritten;
    });
    // The loop's end as an obligation import answers it: 1 at the end, 2 at a break, 0 at a stop.
    constexpr int32_t kAnswers[] = {1, 2, 0};
    // The enum's value is the index, so kAnswers must keep the order of LoopEnd: value 0 answers
    // 1, value 1 answers 2 and value 2 answers 0. A new kind of end needs an entry here.
    return kAnswers[static_cast<size_t>(end)];
}

int32_t UsedAnalyticsOnly() { return bdj::UsedAnalyticsOnly() ? 1 : 0; }

int32_t HasAccessObjects(int32_t accessType, uint16_t kind) { return bdj::HasAccessObjects(accessType, kind) ? 1 : 0; }

// The text into the caller's buffer, cut to its size.
void CopyOut(const std::string& text, char* buffer, uint32_t size) {
    // One byte is kept for the terminator: 10 characters into a buffer of 8 copy 7 and put the
    // zero at index 7. The size must be at least 1, since size - 1 is unsigned.
    const size_t bytes = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), bytes);
    buffer[bytes] = '\0';
}

int32_t LevelRows(uint16_t kind, uint32_t structure, int32_t viewMode, char* rows, uint32_t size) {
    bdj::LevelRecords level;
    // A refused load leaves the caller's buffer untouched and answers -1, which sets it apart from
    // a level that loaded with 0 rows.
    if (!bdj::LoadTreeLevel(level, kind, structure, static_cast<bdj::ViewMode>(viewMode))) return -1;
    std::string lines;
    // A row without a record writes 0 in the fourth place: type 1, number 5, owner 0, code "A" and
    // name "B" give "1 5 0 0 A|B".
    for (const bdj::TTreeItemRec& row : level.rows)
        lines += std::to_string(row.type) + " " + std::to_string(row.rcd) + " " + std::to_string(row.own) + " " +
                 std::to_string(row.record ? row.record->kind : 0) + " " + row.code + "|" + row.name + "\n";
    CopyOut(lines, rows, size);
    // The full row count, even when the text was cut to the buffer.
    return static_cast<int32_t>(level.rows.size());
}

int32_t BuiltLevel(uint16_t kind, int32_t byName, char* ids, uint32_t size) {
    bdj::LevelRecords level;
    // Structure 0 and the normal view are fixed here; only the kind and the sort order vary.
    if (!bdj::LoadTreeLevel(level, kind, 0, bdj::ViewMode::kNormal)) return -1;
    const bdj::FT::LevelMap built = bdj::BuildLevel(level, byName != 0);
    std::string lines;
    // The order shown is that of the built map, whose keys are the ordinals; the loaded rows' own
    // order is not consulted. The answer likewise counts built elements, not loaded rows.
    for (const auto& [ordinal, element] : built) lines += std::to_string(element.id) + "\n";
    CopyOut(lines, ids, size);
    return static_cast<int32_t>(built.size());
}

int32_t CurrentCdNm(int32_t open, char* code, char* name) {
    bdj::FT::CFullTree tree;
    bdj::TFullBdjRec element;
    element.id = 7;
    element.code = "7";
    element.name = "Seven";
    // The level map has a single entry, the element at ordinal 0.
    tree.AddLevel({{0, element}});
    // Opening is left to the caller so that the current code and name can be asked for in both
    // states of the same tree.
    if (open != 0) tree.OpenRoot();
    // The field lies directly over the caller's buffer, so whatever GetCurrentCdNm stores in it is
    // the procedure's output. The buffer must have room for a text field of 60.
    velta::MeroFD codeField = velta::DataField("pCd", code, velta::kTypeText, 60);
    velta::MeroFD nameField = velta::DataField("pNm", name, velta::kTypeText, 60);
    tree.GetCurrentCdNm(&codeField, &nameField);
    return 1;
}

int32_t JoinNumbers(const uint32_t* numbers, int32_t count, char* text, size_t size) {
    std::string joined;
    // for_each takes its function object by value and returns it at the end, so the count has to
    // be read from the returned object; the temporary passed in would not have it. The text is
    // gathered in `joined`, which every copy writes to.
    const bdj::JoinNumbers join = std::for_each(numbers, numbers + count, bdj::JoinNumbers(joined));
    // Cutting the text to the buffer does not change the answer, which counts numbers and not
    // characters.
    std::snprintf(text, size, "%s", joined.c_str());
    return join.Count();
}

int32_t ZeroCodeClear(char* text) {
    bdj::ZeroCodeClear(text);
    return 1;
}

int64_t GuardedSum(int32_t guarded) {
    bdj::g_bdjParam.sm = 1;
    {
        // The inner braces end the guard before the return reads the sum. The sum is 1 when the
        // guard is made and 2 when it ends, so an answer of 1 means the buffer was put back and 2
        // means the change stayed.
        const bdj::RecBufGuard guard(guarded != 0 ? &bdj::g_bdjParamTable : nullptr);
        bdj::g_bdjParam.sm = 2;
    }
    return bdj::g_bdjParam.sm;
}

int32_t CursorOptionsAndMonth(uint16_t date, int32_t* answers) {
    velta::TableDescr closed = bdj::g_bdjParamTable;
    // Each answer is stored at once and the calls run in this order, so the second setting of an
    // option meets the state the first one left. The caller's array needs room for seven numbers.
    answers[0] = bdj::IMeroBase_Op16(&bdj::g_bdjParamTable, 1);
    answers[1] = bdj::IMeroBase_Op16(&bdj::g_bdjParamTable, 2);
    answers[2] = bdj::IMeroBase_Op27(&bdj::g_bdjParamTable, 2);
    answers[3] = bdj::IMeroBase_Op27(&bdj::g_bdjParamTable, 5);
    answers[4] = bdj::IMeroBase_Op16(&closed, 3);
    answers[5] = bdj::IMeroFmt_DateOp30(date);
    answers[6] = bdj::IMeroFmt_DateOp31(date);
    return 1;
}

int32_t SmallWindows(char* out, uint32_t size) {
    const bdj::PostingBookmarks postings = {1, 2};
    // The view is given the address of the bookmarks, and the comparison below checks for that
    // same address; an equal copy would print 0. Both the bookmarks and the engine are declared
    // before the views using them and so outlive them.
    bdj::CSelvanCPrwView view(700, &postings);
    view.CurrencyCode().SetStr("UAHX");
    bdj::CBldBdjTreeAndCrc32 engine;
    const bdj::CBdjFltVd filter(&engine);
    std::snprintf(out, size, "%s %s %s %d %d %s %d", view.formName, view.CurrencyCode().Name().c_str(),
                  view.CurrencyCode().ValueStr().c_str(), view.Budget(), view.Postings() == &postings ? 1 : 0,
                  filter.formName, filter.Engine() == &engine ? 1 : 0);
    return 1;
}

// At namespace scope because the event handler receives no context and has to reach the frame by
// name.
velta::rt::FormFrame<> g_closingFrame("TST\\wCloseQuery");
// What the handler needs from the caller of the current run. RunClosingForm replaces both members
// each time, so nothing of an earlier run remains.
struct ClosingForm {
    int32_t allowed = 1;
    uintptr_t* handles = nullptr;
} g_closingForm;

int ClosingFormEvent(int event, intptr_t) {
    constexpr int kAllowClose = 317;
    // The handle is taken here because the form's window exists by this event, and the permission
    // is set before the user or a test can ask the form to close.
    if (event == velta::kEventOpened) {
        g_closingForm.handles[0] = bdj::IMeroWindow_FrameHwnd(&g_closingFrame);
        bdj::IMeroWindow_CanClose(&g_closingFrame, g_closingForm.allowed);
    }
    // Lifts a refusal given at the opening: a form opened with `allowed` 0 can be closed once this
    // command has come. With `allowed` 1 it changes nothing.
    if (event == kAllowClose) bdj::IMeroWindow_CanClose(&g_closingFrame, 1);
    return 0;
}

int32_t CellsAndKinds(char* out, uint32_t size) {
    bdj::TBdjData model(0, 0);
    // The plan and the fact column share date 10, so only their kind tells them apart; the later
    // plan column has a date of its own. The ids returned here are the handles for all calls
    // below.
    const uint32_t plan = model.RegisterColumn(10, bdj::kColumnPlan);
    const uint32_t fact = model.RegisterColumn(10, bdj::kColumnFact);
    const uint32_t balance = model.RegisterColumn(bdj::kEmptyDate, bdj::kColumnBalance);
    const uint32_t later = model.RegisterColumn(20, bdj::kColumnPlan);
    // The later column's cell goes in first, so the order of the walk can be told from the order
    // of insertion. The fact cell shares date 10 and row 7 with a plan cell and would appear as
    // "10:7=90" if the walk did not select by kind.
    model.AddSum(later, 3, 250, bdj::kCellSet);
    model.AddSum(plan, 7, 500, bdj::kCellSet);
    model.AddSum(fact, 7, 90, bdj::kCellSet);
    std::string text;
    for (uint32_t id : {plan, fact, balance, later + 1}) text += std::to_string(model.GetColumnKind(id)) + " ";
    // Three digits a column, in the order plan, fact, balance: a column that is a plan and nothing
    // else reads "100".
    for (uint32_t id : {plan, fact, balance})
        text += std::to_string(static_cast<int>(model.IsPlanColumn(id))) +
                std::to_string(static_cast<int>(model.IsFactColumn(id))) +
                std::to_string(static_cast<int>(model.IsBalanceColumn(id))) + " ";
    int32_t walked = 0;
    // The counter moves together with the iterator, so the answer is the number of
    // "date:row=value" entries even if the text is later cut to the buffer.
    for (bdj::CellIter cell(model.First(), bdj::kColumnPlan); !cell.AtEnd(); cell.Next(), ++walked)
        text += std::to_string(cell.Current().date) + ":" + std::to_string(cell.Current().rowKey) + "=" +
                std::to_string(cell.Current().value) + " ";
    std::snprintf(out, size, "%s", text.c_str());
    return walked;
}

int32_t StackAddInto(int64_t* a, int64_t b) {
    // The first field lies over the caller's own number, which is how the result reaches *a. The
    // scales differ on purpose: 150 in a is 1.50 and 2500000 in b is 2.50, so adding the raw
    // integers would not give 4.00.
    velta::MeroFD first = velta::DataField("a", a, velta::kTypeSum, 0, 2);
    velta::MeroFD second = velta::DataField("b", &b, velta::kTypeSum, 0, 6);
    return bdj::IMeroStack_AddInto(&first, &second);
}

int32_t CheckerNames(char* out, uint32_t size) {
    // The second checker opens while the first is still live, so its name is chosen with one
    // already counted. Both are closed in statements of their own before the count is read, which
    // fixes the order; one Close belongs to each Open.
    const std::string first = bdj::LiveCheckers::Open();
    const std::string second = bdj::LiveCheckers::Open();
    bdj::LiveCheckers::Close();
    bdj::LiveCheckers::Close();
    std::snprintf(out, size, "%s %s %d", first.c_str(), second.c_str(), bdj::LiveCheckers::Count());
    return 1;
}

int32_t MarkAllBudgets(char* out, uint32_t size) {
    constexpr uint32_t kReportFilterMarks = 2911;
    static velta::rt::Proxy<velta::decl::quentar::s_MarkAllRecordsRcd_> s_MarkAllRecordsRcd_;
    static velta::rt::Proxy<velta::decl::quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static velta::rt::Proxy<velta::decl::quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    static velta::rt::Proxy<velta::decl::quentar::s_SizeMarker_> s_SizeMarker_;
    // The marks are made by the value of Bdj_Rcd, so the numbers read back below are budget
    // numbers and not row positions.
    s_MarkAllRecordsRcd_(kReportFilterMarks, &bdj::g_bdjTable, velta::obligations::FieldOf(bdj::g_bdjTable, "Bdj_Rcd"));
    std::string text;
    int32_t record = 0;
    // `record` is used only after a call answered non-zero, so an empty set leaves the text empty.
    // The answer comes from the set's own size, not from this loop, and does not depend on how
    // much text fits.
    for (uint8_t more = s_GetFirstMarkRcd_(kReportFilterMarks, &record); more != 0;
         more = s_GetNextMarkRcd_(kReportFilterMarks, &record))
        text += std::to_string(record) + " ";
    std::snprintf(out, size, "%s", text.c_str());
    return s_SizeMarker_(kReportFilterMarks, 0);
}

int32_t CardPlaces(int32_t* kept) {
    bdj::CSelvanCEdt editor;
    // The first number of each inner pair is the place. Places 2, 0 and 1 are given out of step
    // with the receivers' order, so place count and receivers kept are two separate readings of
    // the same input.
    editor.SetRcvPlaces({{5, {2, 50}}, {6, {0, 60}}, {9, {1, 90}}});
    *kept = static_cast<int32_t>(editor.RcvPlaces().size());
    return editor.PlaceCount();
}

int32_t ConvertAccess() { return bdj::ConvertBdjAccess() ? 1 : 0; }

int32_t RunClosingForm(int32_t allowed, uintptr_t* handles) {
    // Has to come before the form runs: the handler writes through `handles` as soon as the form
    // opens.
    g_closingForm = {allowed, handles};
    const velta::CFormCallback callback(ClosingFormEvent);
    const int end = velta::rt::XRunForm(&g_closingFrame, &callback, &velta::rt::g_meroModule);
    // Read from the same frame once XRunForm has returned, so the caller can compare it with the
    // handle of the open window. The caller's array needs two places.
    handles[1] = bdj::IMeroWindow_FrameHwnd(&g_closingFrame);
    return end;
}

// The array's length is deduced from the entries, then two wrappers take it in turn and return the
// final one. A new procedure needs its declaration in a header, a function of the same signature
// and an entry here. The object stands at namespace scope because the module frame keeps a pointer
// to its data.
const auto g_exports = velta::test_quilmar::WithWindowsExports(velta::test_quilmar::WithAnalyticCardsExports(std::array{
    velta::ExportOf<test_quilmar_routines::f_ModuleField_>(ModuleField),
    velta::ExportOf<test_quilmar_routines::f_DsrCreate_>(DsrCreate),
    velta::ExportOf<test_quilmar_routines::f_DsrDestroy_>(DsrDestroy),
    velta::ExportOf<test_quilmar_routines::f_StartCoffee_>(StartCoffee),
    velta::ExportOf<test_quilmar_routines::f_FinishCoffee_>(FinishCoffee),
    velta::ExportOf<test_quilmar_routines::f_MenuItem_>(MenuItem),
    velta::ExportOf<test_quilmar_routines::f_AmountRoundTrip_>(AmountRoundTrip),
    velta::ExportOf<test_quilmar_routines::f_ImportLayout_>(ImportLayout),
    velta::ExportOf<test_quilmar_routines::f_ClearImportLayout_>(ClearImportLayout),
    velta::ExportOf<test_quilmar_routines::f_SetRecordLoop_>(SetRecordLoop),
    velta::ExportOf<test_quilmar_routines::_Import_Smt_>(ImportThroughLoop),
    velta::ExportOf<test_quilmar_routines::f_UsedAnalyticsOnly_>(UsedAnalyticsOnly),
    velta::ExportOf<test_quilmar_routines::f_HasAccessObjects_>(HasAccessObjects),
    velta::ExportOf<test_quilmar_routines::f_LevelRows_>(LevelRows),
    velta::ExportOf<test_quilmar_routines::f_BuiltLevel_>(BuiltLevel),
    velta::ExportOf<test_quilmar_routines::f_CurrentCdNm_>(CurrentCdNm),
    velta::ExportOf<test_quilmar_routines::f_DateFromNum_>(DateFromNum),
    velta::ExportOf<test_quilmar_routines::f_DateFromDMY_>(DateFromDMY),
    velta::ExportOf<test_quilmar_routines::f_DateStep_>(DateStep),
    velta::ExportOf<test_quilmar_routines::f_WeekOfYear_>(WeekOfYear),
    velta::ExportOf<test_quilmar_routines::f_DateText_>(DateText),
    velta::ExportOf<test_quilmar_routines::f_SetFieldScale_>(SetFieldScale),
    velta::ExportOf<test_quilmar_routines::f_CopyPicFields_>(CopyPicFields),
    velta::ExportOf<test_quilmar_routines::f_WaitMsgStart_>(WaitMsgStart),
    velta::ExportOf<test_quilmar_routines::f_MessBoxFmt_>(MessBoxFmt),
    velta::ExportOf<test_quilmar_routines::f_BulkLoadSums_>(BulkLoadSums),
    velta::ExportOf<test_quilmar_routines::f_BulkLoadInto_>(BulkLoadInto),
    velta::ExportOf<test_quilmar_routines::f_DsrxRefresh_>(DsrxRefresh),
    velta::ExportOf<test_quilmar_routines::f_RunClosingForm_>(RunClosingForm),
    velta::ExportOf<test_quilmar_routines::f_JoinNumbers_>(JoinNumbers),
    velta::ExportOf<test_quilmar_routines::f_ZeroCodeClear_>(ZeroCodeClear),
    velta::ExportOf<test_quilmar_routines::f_GuardedSum_>(GuardedSum),
    velta::ExportOf<test_quilmar_routines::f_CursorOptionsAndMonth_>(CursorOptionsAndMonth),
    velta::ExportOf<test_quilmar_routines::f_SmallWindows_>(SmallWindows),
    velta::ExportOf<velta::decl::test_quilmar_full_bdj::f_FullBdjTree_>(velta::test_quilmar::FullBdjTree),
    velta::ExportOf<velta::decl::test_quilmar_full_bdj::f_FullBdjQuickView_>(velta::test_quilmar::FullBdjQuickView),
    velta::ExportOf<velta::decl::test_quilmar_full_bdj::f_FullBdjPeriod_>(velta::test_quilmar::FullBdjPeriod),
    velta::ExportOf<velta::decl::test_quilmar_full_bdj::f_FullBdjSave_>(velta::test_quilmar::FullBdjSave),
    velta::ExportOf<velta::decl::test_quilmar_full_bdj::f_CanonicalIds_>(velta::test_quilmar::CanonicalIds),
    velta::ExportOf<velta::decl::test_quilmar_full_bdj::f_FullBdjHeader_>(velta::test_quilmar::FullBdjHeader),
    velta::ExportOf<velta::decl::test_quilmar_window::f_OpenFullBudget_>(velta::test_quilmar::OpenFullBudget),
    velta::ExportOf<velta::decl::test_quilmar_window::f_DriveFullBudget_>(velta::test_quilmar::DriveFullBudget),
    velta::ExportOf<velta::decl::test_quilmar_window::f_LockBudget_>(velta::test_quilmar::LockBudget),
    velta::ExportOf<velta::decl::test_quilmar_control::f_ControlSums_>(velta::test_quilmar::ControlSums),
    velta::ExportOf<velta::decl::test_quilmar_control::f_PeriodEndByCode_>(velta::test_quilmar::PeriodEndOfCode),
    velta::ExportOf<test_quilmar_routines::f_ConvertBdjAccess_>(ConvertAccess),
    velta::ExportOf<test_quilmar_routines::f_CellsAndKinds_>(CellsAndKinds),
    velta::ExportOf<test_quilmar_routines::f_StackAddInto_>(StackAddInto),
    velta::ExportOf<test_quilmar_routines::f_CheckerNames_>(CheckerNames),
    velta::ExportOf<test_quilmar_routines::f_MarkAllBudgets_>(MarkAllBudgets),
    velta::ExportOf<test_quilmar_routines::f_CardPlaces_>(CardPlaces),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportEngine_>(velta::test_quilmar::ReportEngine),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportSums_>(velta::test_quilmar::ReportSums),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportClear_>(velta::test_quilmar::ReportClear),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportPlanLines_>(velta::test_quilmar::ReportPlanLines),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportEngineNames_>(velta::test_quilmar::ReportEngineNames),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportPostings_>(velta::test_quilmar::ReportPostings),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportFill_>(velta::test_quilmar::ReportFill),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportWalk_>(velta::test_quilmar::ReportWalk),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportMarks_>(velta::test_quilmar::ReportMarks),
    velta::ExportOf<velta::decl::test_quilmar_report::f_FilterOutline_>(velta::test_quilmar::FilterOutline),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportMatch_>(velta::test_quilmar::ReportMatch),
    velta::ExportOf<velta::decl::test_quilmar_report::f_ReportCells_>(velta::test_quilmar::ReportCells),
    velta::ExportOf<velta::decl::test_quilmar_matching::f_MatchCards_>(velta::test_quilmar::MatchCards),
    velta::ExportOf<velta::decl::test_quilmar_matching::f_MatchPlans_>(velta::test_quilmar::MatchPlans),
    velta::ExportOf<velta::decl::test_quilmar_matching::f_ActualiseLevel_>(velta::test_quilmar::ActualiseFirstLevel),
    velta::ExportOf<velta::decl::test_quilmar_checker::f_PostingsChecker_>(velta::test_quilmar::PostingsChecker),
    velta::ExportOf<velta::decl::test_quilmar_checker::f_CheckerStatements_>(velta::test_quilmar::CheckerStatements),
    velta::ExportOf<velta::decl::test_quilmar_receivers::f_ReceiverOrder_>(velta::test_quilmar::ReceiverOrder),
    velta::ExportOf<velta::decl::test_quilmar_plan_fact::f_OpenPlanFact_>(velta::test_quilmar::OpenPlanFact),
    velta::ExportOf<velta::decl::test_quilmar_register_window::f_DriveRegister_>(velta::test_quilmar::DriveRegister),
    velta::ExportOf<velta::decl::test_quilmar_register_window::f_RunPicker_>(velta::test_quilmar::RunPicker),
    velta::ExportOf<velta::decl::test_quilmar_plan_fact::f_DrivePlanFact_>(velta::test_quilmar::DrivePlanFact),
    velta::ExportOf<velta::decl::test_quilmar_plan_fact::f_PlanGridSums_>(velta::test_quilmar::PlanGridSums),
    velta::ExportOf<velta::decl::test_quilmar_plan_fact::f_RunBudgetCard_>(velta::test_quilmar::RunBudgetCard),
}));

// The structure's tables, which the used-analytics join reads, and the stored rows' tables are made by
// opening them.
velta::TableDescr* const g_tables[] = {
    &bdj::g_bdjParamTable,    &bdj::g_bdjTable,        &bdj::g_bdjStrTable,        &bdj::g_bdjStrRcvTable,
    &bdj::g_bdjStrSchDTable,  &bdj::g_bdjStrSchKTable, &bdj::g_bdjPSldTable,       &bdj::g_bdjResultTable,
    &bdj::g_bdjStrSchPrTable, &bdj::g_bdjAccTable,     &bdj::g_bdjAccVdTable,      &bdj::g_bdjNstTable,
    &bdj::g_bdjRepExTable,    &bdj::g_bdjRepSmTable,   &bdj::g_bdjVisaDependTable, &bdj::g_bdjVisaMarksTable};

}  // namespace

// Defined after g_exports and g_tables in the same file, so both are initialised before their
// addresses are taken here. It stands outside the unnamed namespace because it defines a name
// declared in velta::rt.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports.data(), .lifetimeTables = g_tables};
