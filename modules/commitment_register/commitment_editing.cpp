/*
 * Carries the actions on a grid's current row to other modules: the commitment editor, posting,
 * document links and the report selection. The row comes from the grid's shared row buffer, and
 * the editor also receives the task state, the grid record and the fields for the row's commitment
 * and the document filter. Editing and copying first make the row's register day current, while
 * inserting sets the day inside the editor's module. The editor's answer is then meant for
 * PostAfterEditor.
 */
#include "commitment_editing.h"

#include <cstring>

#include "commitment_rows.h"
#include "legal_commitments/exports.h"
#include "obligation_functions/exports.h"
#include "obligation_tables.h"
#include "post_documents.h"
#include "register_fields.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/weskan.h"
#include "velta/module_base.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace savrel = decl::savrel;

constexpr int kPostedInFull = 2;
// Stands in for a row whose document code is 0, both when asking for the posting state and when
// showing links.
constexpr int16_t kCommitmentCode = 35;

// The register day of the row, current in RubD2 for the editor's copy; false when it is gone.
bool FindRowDay() {
    // The day is looked up by record number, so that index must be selected before the key is set
    // and searched.
    rt::XSelectIndex(&ob::g_rubDTable, 2);
    ob::g_rubD.rcd = CurrentRow().day;
    return rt::XFastGetKey(&ob::g_rubDTable, __FILE_NAME__, __LINE__) != 0;
}

// The editor puts a new commitment into the register day current in its own RubD2: the filter's day
// is made current there.
void ShowFilterDayToEditor() {
    TableDescr* days = rt::XFindModuleBase(savrel::f_FinUob_InsDoc_::kModule, "RubD2");
    // If the editor's table cannot be found the day is not set, and the insert call still goes
    // ahead.
    if (days == nullptr) return;
    MeroFD filterDay = DataField("RubD_Rcd", &g_filter.day, kTypeInt32);
    rt::XSelectIndex(days, 2);
    rt::XFldAssign(ob::FieldOf(*days, "RubD_Rcd"), &filterDay);
    rt::XFastGetKey(days, __FILE_NAME__, __LINE__);
}

// The register report's selection goes into the report cargo at its offsets.
template <class T>
void Put(uint8_t* cargo, size_t offset, T value) {
    // Copied byte by byte because offsets such as 323 are not aligned for the value's type.
    std::memcpy(cargo + offset, &value, sizeof value);
}

}  // namespace

int EditCurrentCommitment(CommitmentGrid& grid) {
    static rt::LoadingProxy<savrel::f_FinUob_EditDoc_> f_FinUob_EditDoc_;
    const int32_t commitment = grid.CurrentCommitment();
    if (commitment == 0 || !FindRowDay()) return -1;
    // Keeps the state of the KEKV lines table across the editor call and gives it back on return.
    rt::ScopeState keepLines(&ob::g_rubKekvTable, 1);
    return f_FinUob_EditDoc_(commitment, &g_taskState, &grid.Record(), RowCommitmentField(), DocumentFilterField());
}

int CopyCurrentCommitment(CommitmentGrid& grid, uint8_t newDay) {
    static rt::LoadingProxy<savrel::f_FinUob_CopyDoc_> f_FinUob_CopyDoc_;
    const int32_t commitment = grid.CurrentCommitment();
    if (commitment == 0 || !FindRowDay()) return -1;
    return f_FinUob_CopyDoc_(commitment, &g_taskState, &grid.Record(), RowCommitmentField(), DocumentFilterField(),
                             newDay);
}

// The editor's module is held loaded from before its register day is set until the call returns.
int InsertCommitment(CommitmentGrid& grid) {
    static rt::Proxy<savrel::f_FinUob_InsDoc_> f_FinUob_InsDoc_;
    constexpr const char* kEditor = savrel::f_FinUob_InsDoc_::kModule;
    // The 0 returned when the module does not load differs from kEditorChangedPostings, so
    // PostAfterEditor does nothing with it.
    if (maltorn::s_MM_LoadModule_(kEditor) == 0) return 0;
    // The unload is tied to the end of the call, and the editor's answer is what comes back.
    return rt::CallThen<int>(
        [&] {
            ShowFilterDayToEditor();
            return f_FinUob_InsDoc_(&g_taskState, &grid.Record(), RowCommitmentField(), DocumentFilterField());
        },
        [] { maltorn::s_MM_UnloadModule_(kEditor); });
}

// Does nothing for any answer but kEditorChangedPostings or when the grid has no row. The ledger
// is asked about the row's current state first, so a commitment already posted in full is not
// posted again.
void PostAfterEditor(int result, CommitmentGrid& grid, uint32_t markSet) {
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    if (result != kEditorChangedPostings || !grid.HasRow()) return;
    const CommitmentRow& row = CurrentRow();
    if (f_Entry_GetDocStt_(row.docCode != 0 ? row.docCode : kCommitmentCode, row.rcd, 0) == kPostedInFull) return;
    ob::ChangeRubRecState(1, 1, grid.DataSet(), markSet, grid.Marks());
}

void ShowDocumentLinks(const CommitmentGrid& grid) {
    static rt::Proxy<decl::weskan::f_VisualDocumentsLinks_> f_VisualDocumentsLinks_;
    if (!grid.HasRow()) return;
    const CommitmentRow& row = CurrentRow();
    f_VisualDocumentsLinks_(row.rcd, row.docCode != 0 ? row.docCode : kCommitmentCode);
}

void PutDayReportCargo(uint8_t* cargo, uint16_t registerDate) {
    const int16_t orgUnit = g_taskState.orgUnit;
    // The fields are packed: two bytes at 68, one at 70, two at 71, ending before 73.
    std::memcpy(cargo + 68, &orgUnit, sizeof orgUnit);
    cargo[70] = g_taskState.initialised;
    std::memcpy(cargo + 71, &registerDate, sizeof registerDate);
}

bool AskRegisterSelection(uint8_t* cargo, uint16_t first, uint16_t last, int32_t number) {
    static rt::Proxy<decl::keltrin::f_RfoSelectInfo_> f_RfoSelectInfo_;
    static rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
    // The dialog gets the address of a copy, so a different accounting object chosen there does
    // not change the task state.
    int16_t orgUnit = g_taskState.orgUnit;
    // A cancelled dialog returns before the first write, leaving the cargo as it was.
    if (f_RfoSelectInfo_(&g_taskState.initialised, &orgUnit, &first, &last, &number) == 0) return false;
    Put<int32_t>(cargo, 323, 0);
    // The 16-bit accounting object is widened to fill the four bytes from 327 to 330; the date
    // starts at 331.
    Put<int32_t>(cargo, 327, orgUnit);
    Put<uint16_t>(cargo, 331, first);
    Put<uint16_t>(cargo, 333, last);
    Put<int32_t>(cargo, 335, number);
    // The field lies directly over the cargo, so f_ReadOu_ writes the name in place. Offset 68
    // holds text here, unlike in PutDayReportCargo, where it holds a number.
    MeroFD name = ob::StoredField("sRubD_OuNm", nullptr, cargo + 68, ob::kText, 50);
    f_ReadOu_(&orgUnit, &name, 0, nullptr, 0, 0, 0, 0, 0, 0);
    return true;
}

void DrawCommitmentRow(uint32_t gridControl) {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const CommitmentRow& row = CurrentRow();
    const CommitmentRowState state{static_cast<uint8_t>(row.err), row.groupHead, row.group, g_sums.rest,
                                   g_sums.analyticsRest};
    s_SetRecordStyle_(0, gridControl, CommitmentRowStyle(state, g_cargo.distributionControl));
    // The posted style is set in a second call, after the style derived from errors, groups and
    // remaining sums.
    if (row.mark != 0) s_SetRecordStyle_(0, gridControl, kPostedRowStyle);
}

}  // namespace velta::ardelin
