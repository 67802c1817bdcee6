// TestArdelinRoutines: Ardelin's routines with a module state of their own, callable by name.
#include "access_flags.h"
#include "commitment_exchange.h"
#include "commitment_move.h"
#include "commitment_routines.h"
#include "commitment_rows.h"
#include "common_handlers.h"
#include "control_settings.h"
#include "grid_records.h"
#include "grouping.h"
#include "obligation_tables.h"
#include "page_handlers.h"
#include "page_selection.h"
#include "register_days.h"
#include "register_fields.h"
#include "routines_exports.h"
#include "task_state.h"
#include "velta/abi/procs/quentar.h"
#include "velta/dictionaries.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

#include <string_view>

// Wraps Ardelin's routines in functions with flat arguments and exports them by name. Most
// wrappers first put the org unit, year, rights or cargo settings into the globals that the
// routine reads, then call it and return a plain number. Those globals outlive the call, so a
// routine also sees what an earlier wrapper left there unless its own wrapper overwrites it. The
// module frame at the end ties together the export list, the lifetime tables and the dictionary
// that Init links.
VELTA_MODULE_RECORD("TestArdelinRoutines", "TEST ARDELIN ROUTINES", "TST", Direct)

namespace {

namespace test_ardelin_routines = velta::decl::test_ardelin_routines;
namespace ar = velta::ardelin;

// Packs the rights as insert in bit 0, edit in bit 1 and delete in bit 2, so insert and delete
// without edit give 5. RegisterDay unpacks the same layout, and both rely on each flag being 0 or
// 1.
int32_t Flags() { return ar::g_access.canInsert | ar::g_access.canEdit << 1 | ar::g_access.canDelete << 2; }

int32_t LoadAccess(int16_t orgUnit) {
    ar::LoadOuAccessFlags(orgUnit);
    return Flags();
}

int32_t CommonEvent(int32_t event, uint8_t flag, int16_t orgUnit) {
    ar::g_taskState.orgUnit = orgUnit;
    // Every right starts granted, so a zero bit in the result is a right that the handler took
    // away.
    ar::g_access = {1, 1, 1};
    ar::RubCommonEvent(event, 0, &ar::PageGrid(ar::kRegistersPage), flag, &ar::g_access.canInsert,
                       &ar::g_access.canEdit, &ar::g_access.canDelete);
    return Flags();
}

ar::RegisterValues* Register() { return &ar::g_register; }

int ObligationsPageEvent(int32_t event, intptr_t argument, int16_t orgUnit) {
    ar::g_taskState.orgUnit = orgUnit;
    ar::g_taskState.initialised = 1;
    return ar::RubFinPageProc(event, argument);
}

int RowStyle(const ar::CommitmentRowState* row, uint8_t paymentControl) {
    return ar::CommitmentRowStyle(*row, paymentControl);
}

// The note settings travel in g_cargo because the routine has no parameters for them, and they
// stay set for later calls.
int Move(int32_t commitment, int16_t orgUnit, uint16_t date, int32_t number, uint8_t lookUp, uint8_t noteDate,
         int8_t noteDays) {
    ar::g_cargo.autoNoteDate = noteDate;
    ar::g_cargo.autoNoteDays = noteDays;
    return ar::MoveRubRecToRegister(commitment, orgUnit, date, number, lookUp != 0) ? 1 : 0;
}

int RegisterDay(int32_t event, int16_t orgUnit, uint16_t year, int32_t current, int32_t rights, uint8_t cross) {
    namespace ob = velta::obligations;
    ar::g_taskState.orgUnit = orgUnit;
    ar::g_taskState.year = year;
    ar::g_access = {static_cast<uint8_t>(rights & 1), static_cast<uint8_t>(rights >> 1 & 1),
                    static_cast<uint8_t>(rights >> 2 & 1)};
    ar::g_cargo.crossNumbering = cross;
    // Zero leaves the day record and its position as they are. Otherwise the key goes into the
    // record buffer before the fetch, and -1 tells a missing day apart from the command's own 0 or
    // 1.
    if (current != 0) {
        ob::g_rubD.rcd = current;
        velta::rt::XSelectIndex(&ob::g_rubDTable, 2);
        if (velta::rt::XFastGetKey(&ob::g_rubDTable, __FILE_NAME__, __LINE__) == 0) return -1;
    }
    return ar::RegisterDayCommand(event) ? 1 : 0;
}

// The unit and year go into the day record's buffer, not into g_taskState as in RegisterDay,
// because the routine called here takes no arguments.
int32_t NextRegisterNumber(int16_t orgUnit, int16_t year, uint8_t cross) {
    velta::obligations::g_rubD.ouRcd = orgUnit;
    velta::obligations::g_rubD.year = year;
    ar::g_cargo.crossNumbering = cross;
    return ar::NextRegisterNumber();
}

// Makes the commitment current by looking up its number through index 2; false means there is no
// such row.
bool PositionCommitment(int32_t rcd) {
    namespace ob = velta::obligations;
    velta::rt::XSelectIndex(&ob::g_rubRecTable, 2);
    ob::g_rubRec.rcd = rcd;
    return velta::rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) != 0;
}

void MoveCommand(int16_t orgUnit, int32_t current, const int32_t* marked, int count) {
    static velta::rt::Proxy<velta::decl::quentar::s_MarkRecord_> s_MarkRecord_;
    constexpr uint32_t kFormMarks = 1701;
    ar::g_taskState.orgUnit = orgUnit;
    // Marking acts on the table's current row, so each commitment is positioned first and an
    // unknown number is skipped. The current one is positioned last, since the loop moves the
    // table away from it.
    for (int i = 0; i < count; ++i)
        if (PositionCommitment(marked[i])) s_MarkRecord_(kFormMarks, &velta::obligations::g_rubRecTable, 1, 0);
    if (PositionCommitment(current)) ar::MoveRubRecCommand(&velta::obligations::g_rubRecTable, kFormMarks);
}

int Group(int32_t head, const int32_t* marked, int count) {
    static velta::rt::Proxy<velta::decl::quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    constexpr uint32_t kCommitmentMarks = 1704;
    // These marks take the record number itself, so no row has to be positioned as in MoveCommand.
    for (int i = 0; i < count; ++i) s_MarkRecordAbs_(kCommitmentMarks, marked[i], marked[i], 1);
    velta::TableDescr* lines = &velta::obligations::g_tFinAnlTable;
    // A table left open by an earlier call is used again instead of being opened twice.
    if (velta::rt::XIsOpen(lines) == 0) velta::rt::XOpenEx(lines, 2 | velta::kOpenTemporaryTable);
    return ar::GroupRubRec(head) ? 1 : 0;
}

void ControlSettings(int32_t journal, uint8_t control, velta::obligations::ObligationCargo* stored) {
    // The field list ends with a null pointer. Each cast must match the width of the named field's
    // storage, four bytes for the journal and one for the control.
    for (velta::MeroFD* const* field = ar::g_settings.Fields(); *field != nullptr; ++field) {
        if (std::string_view((*field)->name) == "sRub_DcJrnRcd") *static_cast<int32_t*>((*field)->storage) = journal;
        if (std::string_view((*field)->name) == "sRubNstRdCont") *static_cast<uint8_t*>((*field)->storage) = control;
    }
    ar::g_settings.Save(ar::g_cargo);
    ar::RunControlSettings();
    ar::g_settings.Load(*stored);
}

// Any number other than 1 or 2 does nothing.
void Repair(int which) {
    if (which == 1) ar::RefreshRubFinPartners();
    if (which == 2) ar::RepairRubFinDates();
}

void KekvText(int32_t commitment, char* text, int size) {
    velta::obligations::g_rubRec.rcd = commitment;
    // The exchange loads the commitment's lines, which KekvLinesText then turns into text, so the
    // order matters. The size must be at least 1, because one is taken off it after the conversion
    // to an unsigned type.
    ar::RubKEKVExchange(velta::obligations::kExchangeLines, velta::obligations::kExchangeLoad);
    velta::rt::XStrCopy(text, ar::KekvLinesText(255).c_str(), static_cast<size_t>(size) - 1);
}

// DeleteRubRec is exported directly, without a wrapper to prepare state for it. The empty entry
// closes the list.
const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_ardelin_routines::f_LoadAccess_>(LoadAccess),
    velta::ExportOf<test_ardelin_routines::f_CommonEvent_>(CommonEvent),
    velta::ExportOf<test_ardelin_routines::f_Register_>(Register),
    velta::ExportOf<test_ardelin_routines::f_Delete_>(ar::DeleteRubRec),
    velta::ExportOf<test_ardelin_routines::f_RowStyle_>(RowStyle),
    velta::ExportOf<test_ardelin_routines::f_KekvText_>(KekvText),
    velta::ExportOf<test_ardelin_routines::f_Move_>(Move),
    velta::ExportOf<test_ardelin_routines::f_MoveCommand_>(MoveCommand),
    velta::ExportOf<test_ardelin_routines::f_RegisterDay_>(RegisterDay),
    velta::ExportOf<test_ardelin_routines::f_Group_>(Group),
    velta::ExportOf<test_ardelin_routines::f_ControlSettings_>(ControlSettings),
    velta::ExportOf<test_ardelin_routines::f_Repair_>(Repair),
    velta::ExportOf<test_ardelin_routines::f_NextRegisterNumber_>(NextRegisterNumber),
    velta::ExportOf<test_ardelin_routines::f_ObligationsPageEvent_>(ObligationsPageEvent),
    {},
};

}  // namespace

velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_ART");

namespace {
namespace ob = velta::obligations;
// RegisterDay and PositionCommitment fetch from g_rubDTable and g_rubRecTable without opening
// them. The line table that Group uses is not listed here, which is why Group opens it itself.
velta::TableDescr* const g_lifetimeTables[] = {
    &ob::g_rubDTable,   &ob::g_rubRecTable,    &ob::g_rubKekvTable, &ob::g_rubFinTable, &ob::g_rubFkekTable,
    &ob::g_finAnlTable, &ob::g_prdDocUsrTable, &ob::g_bnkDocRTable, &ob::g_rfoGrpTable, &ob::g_finFlowTable};
// The settings dialog binds its controls to the settings by name.
velta::rt::Dictionary g_settingsDictionary("_RUBRU", ar::SettingEntries());
velta::PIC* const g_dictionaries[] = {g_settingsDictionary.Chain(), nullptr};
void Init() { velta::rt::XLinkPicList(g_dictionaries); }
}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports, .lifetimeTables = g_lifetimeTables, .init = Init, .temporaryTable = &ob::g_tmKekvTable};
