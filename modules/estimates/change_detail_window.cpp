#include "change_detail_window.h"

#include <cstring>

#include "access_check.h"
#include "cell_distribution.h"
#include "change_lines.h"
#include "change_save.h"
#include "detail_rows.h"
#include "detail_window_events.h"
#include "estimate_edit.h"
#include "estimate_tables.h"
#include "marked_rows.h"
#include "module_fields.h"
#include "organisation_network/exports.h"
#include "posting.h"
#include "row_sum_fields.h"
#include "settings.h"
#include "table_definition.h"
#include "velta/abi/procs/peldor.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

constexpr uint8_t kChangeRows = 2;
constexpr int16_t kChangeCode = 336;
constexpr int32_t kChangeLineKind = 6;
constexpr int kSaveCommand = 316;
constexpr int kPostRow = 274;
constexpr int kRecallRows = 275;
constexpr int kPostRows = 281;
constexpr int kCellCards = 286;
constexpr int kRemoveDuplicates = 339;
constexpr uint16_t kKekvCodeChars = 10;

SumNames kEstimateNames = {"sKshChKsh1",  "sKshChKsh2",  "sKshChKsh3", "sKshChKsh4", "sKshChKsh5",
                           "sKshChKsh6",  "sKshChKsh7",  "sKshChKsh8", "sKshChKsh9", "sKshChKsh10",
                           "sKshChKsh11", "sKshChKsh12", "sKshChKshY", "sKshChKshI"};

class ChangeDetailFrame final : public MeroBFrame {
public:
    ChangeDetailFrame() : MeroBFrame("KSH\\wKshChngDet", &rt::g_meroModule) {}
};

ChangeDetailFrame g_form;
DetailRows g_rows;
bool g_modified = false;
// The current row's line as it was when its edit began; a refused change goes back to it.
ChangeLine g_line{};
char g_kekvCode[TextBytes(kKekvCodeChars)] = {};

rt::Proxy<decl::peldor::f_Entry_GetDocSttEx_> f_Entry_GetDocSttEx_;

void Refresh() {
    g_rows.Refresh(&g_form, kChangeRows);
    rt::XRefreshForm(&g_form);
}

MeroFD KeyField(const char* name, int32_t* value) { return DataField(name, value, kTypeInt32); }

// The estimate before this certificate and what was financed on the current row's keys, beside the
// row's change.
bool LoadLine() {
    g_line = {};
    ReadRowSums(g_line.change);
    RowSums estimate{};
    SumFields estimateFields = SumFieldsOf(kEstimateNames, estimate);
    int64_t financed = 0;
    std::memset(g_kekvCode, 0, sizeof g_kekvCode);
    int32_t estimateId = g_tervane.rcd;
    MeroFD estimateField = DataField("prmKshRcd", &estimateId, kTypeInt32);
    MeroFD keys[] = {KeyField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd), KeyField("KshTmpD_KPKVRcd", &g_kshTmpD.kpkvRcd),
                     KeyField("KshTmpD_OrgRcd", &g_kshTmpD.orgRcd), KeyField("KshTmpD_KDBRcd", &g_kshTmpD.kdbRcd)};
    obligations::NamedQuery query(sql::kChangeLineInfo,
                                  {&estimateField, &g_prmKshDocRcd, &keys[0], &keys[1], &keys[2], &keys[3]},
                                  std::span<MeroFD>(estimateFields));
    MeroFD financedField = DataField("sKshChDistrI", &financed, kTypeSum, 0, obligations::kSumDecimals);
    MeroFD codeField = DataField("sKshRstKEKVCd", g_kekvCode, kTypeText, kKekvCodeChars);
    query.Results().Add(&financedField);
    query.Results().Add(&codeField);
    if (!query.Run() || !query.Next()) return false;
    ColumnsOf(estimate, g_line.estimate);
    g_line.financed[kTotalColumn] = financed;
    for (int column = 0; column < kChangeColumns; ++column) {
        g_line.withChange[column] = g_line.estimate[column] + g_line.change[column];
        g_line.remainder[column] = g_line.withChange[column] - g_line.financed[column];
    }
    Accumulate(g_line);
    return true;
}

// The certificate's line of the row, written at the row's first edit so that its cells have a line.
bool EnsureLine() {
    if (g_kshTmpD.parRcd != 0) return true;
    FindSiteNetCode();
    maltorn::s_InsertRecordPrm_(&g_kshChngDetTable, __FILE_NAME__, __LINE__);
    MarkedRow row{g_kshTmpD.rcd, 0, g_kshTmpD.kekvRcd, g_kshTmpD.kpkvRcd, g_kshTmpD.orgRcd, g_kshTmpD.kdbRcd, {}};
    if (!MergeChangeLine(row, g_chngDet.rcd, g_tervane.rcd, g_kshChanges.dt)) {
        ReportLineNotCreated();
        return false;
    }
    g_kshTmpD.parRcd = g_chngDet.rcd;
    rt::XUpdate(g_rows.Rows());
    return true;
}

int PostedState() {
    return f_Entry_GetDocSttEx_(kChangeCode, g_values.docRcd, 30, kChangeLineKind,
                                static_cast<int32_t>(g_kshTmpD.parRcd));
}

// 1 refuses the edit of the current row's cell.
int EditRequested() {
    const int column = EditedSumColumn(&g_form);
    if (column < 0 || column > kYearColumn) return 1;
    if (!LineEditable(g_kshTmpD.orgRcd, g_kshTmpD.kekvRcd,
                      {kChangeCode, g_values.docRcd, kChangeLineKind, g_kshTmpD.parRcd}) ||
        !EnsureLine() || !LoadLine())
        return 1;
    return 0;
}

void ChangeEntered() {
    const int column = EditedSumColumn(&g_form);
    if (column < 0 || column > kYearColumn) return;
    SumRow entered;
    ReadRowSums(entered);
    const ChangeRules rules = {ReadDetailKind() != 0, g_tervane.detail == 0, g_kekvCode};
    const bool taken = EnterChange(g_line, column, entered[column], rules);
    SumRow sums;
    std::memcpy(sums, g_line.change, sizeof sums);
    WriteRowSums(sums);
    TableDescr* rows = g_rows.Rows();
    rt::XUpdate(rows);
    if (taken) {
        KshTmpDRollUpParent(rows);
        g_modified = true;
    }
    Refresh();
}

bool Save() {
    if (SaveChangeLines(g_tervane.rcd, g_kshChanges.dt) != 1) return false;
    g_modified = false;
    Refresh();
    return true;
}

bool SaveConfirmed() { return SavedWhenWanted(g_modified, &Save); }

void Open() {
    g_values.docRcd = g_kshChanges.rcd;
    g_values.station = static_cast<int32_t>(rt::XGetStation());
    g_modified = false;
    FillParentRows(sql::kParentRowsFromLines.certificate, kChangeRows, g_tervane.krk);
    Refresh();
}

void Close() {
    EndDetailRows(g_rows);
    g_modified = false;
}

void CellCards() {
    if (g_tervane.anlKrt == 0 || AccCompare(g_kshTmpD.orgRcd) != 0 || !SavedForCards(g_modified, &Save)) return;
    const MeroFD* field = rt::XCtlFD(&g_form, kRowsGrid);
    const int column = SumCellColumn(field != nullptr ? field->name : nullptr, true);
    if (column == 0) return;
    const int posted = PostedState();
    const DistributedCell cell = {true,
                                  g_kshTmpD.parRcd,
                                  column,
                                  g_kshChanges.cdDoc != 0 ? g_kshChanges.cdDoc : kChangeCode,
                                  g_tervane.anlKrt,
                                  g_kshChanges.dt,
                                  posted == 1 || posted == 2};
    EditCellDistribution(cell);
}

int Command(int event) {
    switch (event) {
        case kPostRow:
            if (SaveConfirmed()) PostChangeRow(static_cast<uint8_t>(PostedState()));
            Refresh();
            return 1;
        case kRecallRows:
            RecallChangeRows(0);
            Refresh();
            return 1;
        case kPostRows:
            if (SaveConfirmed()) PostChangeRows(0);
            Refresh();
            return 1;
        case kSaveCommand:
            if (SaveConfirmed()) rt::XEndForm(kEventCancel);
            return 1;
        case kCellCards:
            CellCards();
            return 1;
        case kRemoveDuplicates:
            DeleteDuplicateLines(g_values.docRcd);
            Refresh();
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int RunChangeDetail() {
    const CFormCallback callback(&KshChngDetProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int KshChngDetProc(int event, intptr_t argument) {
    static const DetailWindow window = {&Open, &Close, &EditRequested, &ChangeEntered, &SaveConfirmed, &Command};
    return DetailWindowEvent(event, argument, window);
}

}  // namespace velta::estimates
