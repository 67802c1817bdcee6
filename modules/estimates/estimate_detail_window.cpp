#include "estimate_detail_window.h"

#include <array>
#include <span>

#include "annual_sums.h"
#include "cell_distribution.h"
#include "detail_rows.h"
#include "detail_window_events.h"
#include "estimate_edit.h"
#include "estimate_tables.h"
#include "import_run.h"
#include "level_sums.h"
#include "marked_rows.h"
#include "module_fields.h"
#include "organisation_network/exports.h"
#include "posting.h"
#include "settings.h"
#include "sum_control.h"
#include "table_definition.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

constexpr uint8_t kEstimateRows = 1;
constexpr int16_t kEstimateCode = 338;
constexpr int kControlSums = 16;
constexpr int kPostRow = 274;
constexpr int kRecallRows = 275;
constexpr int kPostRows = 281;
constexpr int kCellCards = 286;
constexpr int kTakeOverLevels = 1100;

constexpr const char* kChangeMarkNames[] = {"sKshChngd1",  "sKshChngd2",  "sKshChngd3", "sKshChngd4", "sKshChngd5",
                                            "sKshChngd6",  "sKshChngd7",  "sKshChngd8", "sKshChngd9", "sKshChngd10",
                                            "sKshChngd11", "sKshChngd12", "sKshChngdY"};
constexpr const char* kSuperiorNames[] = {"sKshUpLvlSum1", "sKshUpLvlSum2",  "sKshUpLvlSum3",  "sKshUpLvlSum4",
                                          "sKshUpLvlSum5", "sKshUpLvlSum6",  "sKshUpLvlSum7",  "sKshUpLvlSum8",
                                          "sKshUpLvlSum9", "sKshUpLvlSum10", "sKshUpLvlSum11", "sKshUpLvlSum12",
                                          "sKshUpLvlSumY"};

class EstimateDetailFrame final : public MeroBFrame {
public:
    EstimateDetailFrame() : MeroBFrame("KSH\\wKshDet", &rt::g_meroModule) {}
};

EstimateDetailFrame g_form;
DetailRows g_rows;
bool g_modified = false;

rt::Proxy<decl::peldor::f_Entry_GetDocSttEx_> f_Entry_GetDocSttEx_;
rt::Proxy<decl::molvex::KshGetLevByNetCd_> KshGetLevByNetCd_;

bool Run(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return obligations::NamedQuery(statement, params, {}).Run(0, 0);
}

void Refresh() {
    g_rows.Refresh(&g_form, kEstimateRows);
    rt::XRefreshForm(&g_form);
}

// The sums of the cell's column that a change certificate changes on the row's line.
bool ChangeMarked(int column) {
    std::array<int64_t, kMonths + 1> marks{};
    std::array<MeroFD, kMonths + 1> fields;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = DataField(kChangeMarkNames[i], &marks[i], kTypeSum, 0, obligations::kSumDecimals);
    MeroFD keys[] = {DataField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd, kTypeInt32),
                     DataField("KshTmpD_KPKVRcd", &g_kshTmpD.kpkvRcd, kTypeInt32),
                     DataField("KshTmpD_OrgRcd", &g_kshTmpD.orgRcd, kTypeInt32),
                     DataField("KshTmpD_KDBRcd", &g_kshTmpD.kdbRcd, kTypeInt32)};
    obligations::NamedQuery query(sql::kChangeMarks, {&g_prmKshDocRcd, &keys[0], &keys[1], &keys[2], &keys[3]},
                                  std::span<MeroFD>(fields));
    return query.Run() && query.Next() && column <= kMonths && marks[static_cast<size_t>(column)] != 0;
}

// 1 refuses the edit of the current row's cell.
int EditRequested() {
    const int column = EditedSumColumn(&g_form);
    if (column < 0 || column > kMonths) return 1;
    EstimateCell cell = {g_kshTmpD.orgRcd, g_kshTmpD.kekvRcd,   g_kshTmpD.kpkvRcd, g_kshTmpD.kdbRcd, g_kshTmpD.parRcd,
                         column,           ChangeMarked(column)};
    if (!BeginEstimateEdit(cell)) return 1;
    g_kshTmpD.parRcd = cell.parRcd;
    rt::XUpdate(g_rows.Rows());
    return 0;
}

void SumChanged() {
    const int column = EditedSumColumn(&g_form);
    if (column < 0) return;
    SumRow sums;
    ReadRowSums(sums);
    FollowMonths(sums, column, ReadDetailKind() != 0);
    WriteRowSums(sums);
    TableDescr* rows = g_rows.Rows();
    rt::XUpdate(rows);
    KshTmpDRollUpParent(rows);
    g_modified = true;
    Refresh();
}

// The superior check of a site below the top level: no column total above what other levels entered.
bool WithinSuperior() {
    if (GetCheckLim() != 1 || KshGetLevByNetCd_(g_values.myNetCd) <= 1) return true;
    std::array<int64_t, kMonths + 1> superior{};
    std::array<MeroFD, kMonths + 1> fields;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = DataField(kSuperiorNames[i], &superior[i], kTypeSum, 0, obligations::kSumDecimals);
    obligations::NamedQuery query(sql::kSuperiorSums, {&g_prmKshDocRcd, &g_prmKshMyNetCd, &g_prmKshKEKV},
                                  std::span<MeroFD>(fields));
    if (!query.Run()) return false;
    query.Next();
    const std::vector<int64_t> totals = g_rows.Totals();
    return ExceedsSuperior(std::span(totals).first(kMonths + 1), superior) < 0;
}

bool MonthsMatch() {
    DetailRows::Values values;
    g_rows.Read(values);
    return MonthsMatchYear(values.rows);
}

// A monthly plan whose months differ from the annual estimate may take its annual sums first.
bool MatchesAnnualEstimate() {
    if (ReadDetailKind() == 0 || g_tervane.detail != 0 || GetCheckSumY() != 1) return true;
    DetailRows::Values values;
    g_rows.Read(values);
    bool differ = false;
    for (const std::array<int64_t, kSumColumns>& sums : values.sums) {
        int64_t months = 0;
        for (int month = 0; month < kMonths; ++month) months += sums[static_cast<size_t>(month)];
        differ = differ || months != sums[kMonths];
    }
    if (!differ) return true;
    const int32_t annual = GetAnnualEstimate();
    if (annual != 0 &&
        rt::XQueryBoxStr("Внимание! Вопрос:", "Перенести суммы из годовой сметы?", 0, 0) == decl::maltorn::kAnswerYes) {
        TransferAnnualSums(annual, g_values.docRcd);
        std::vector<MarkedRow> marked;
        ReadMarkedRows(sql::kMarkedEstimateRows, marked);
        for (MarkedRow& row : marked) {
            MeroFD lineField = DataField("KshTmpD_ParRcd", &row.parRcd, kTypeInt64);
            Run(ForServer(sql::kAnnualFromLines), {&g_prmKshStation, &lineField});
        }
        Refresh();
    }
    return MonthsMatch();
}

bool Save() {
    if (!WithinSuperior() || !MatchesAnnualEstimate()) return false;
    if (SaveEstimateRows() != 1) return false;
    g_modified = false;
    Refresh();
    return true;
}

// Pending changes saved when the user wants them; false when he does and the save failed.
bool SaveConfirmed() { return SavedWhenWanted(g_modified, &Save); }

void Open() {
    g_values.docRcd = g_tervane.rcd;
    g_values.station = static_cast<int32_t>(rt::XGetStation());
    g_modified = false;
    FillParentRows(sql::kParentRowsFromLines.estimate, kEstimateRows, g_tervane.krk);
    Refresh();
}

void Close() {
    EndDetailRows(g_rows);
    ReleaseEstimateLocks();
    g_modified = false;
}

void CellCards() {
    if (g_tervane.anlKrt == 0) return;
    if (!SavedForCards(g_modified, &Save)) return;
    const MeroFD* field = rt::XCtlFD(&g_form, kRowsGrid);
    const int column = SumCellColumn(field != nullptr ? field->name : nullptr, false);
    if (column == 0) return;
    int16_t code = g_tervane.cdDoc;
    if (code == 0) {
        MeroFD codeField = DataField("pCdDoc", &code, kTypeInt16);
        obligations::NamedQuery query(sql::kEstimateCode, {&g_prmKshDocRcd}, {&codeField});
        if (query.Run()) query.Next();
    }
    const int posted =
        f_Entry_GetDocSttEx_(kEstimateCode, g_values.docRcd, 30, 2, static_cast<int32_t>(g_kshTmpD.parRcd));
    const bool withChanges = g_values.last == 1 || g_values.last == 2;
    const DistributedCell cell = {false,
                                  g_kshTmpD.parRcd,
                                  column,
                                  code,
                                  g_tervane.anlKrt,
                                  g_tervane.dat,
                                  g_values.last == 1 || posted == 1 || posted == 2,
                                  withChanges};
    EditCellDistribution(cell);
}

int Command(int event) {
    switch (event) {
        case kControlSums:
            ControlEstimateSums({[] { return SaveConfirmed(); }, [] { Refresh(); }});
            return 1;
        case kTakeOverLevels:
            TakeOverLevelSums();
            Refresh();
            return 1;
        case kCellCards:
            CellCards();
            return 1;
        case kPostRows:
            if (SaveConfirmed()) PostEstimateRows(0);
            Refresh();
            return 1;
        case kRecallRows:
            RecallEstimateRows(0);
            Refresh();
            return 1;
        case kPostRow:
            if (SaveConfirmed())
                PostEstimateRow(static_cast<uint8_t>(f_Entry_GetDocSttEx_(kEstimateCode, g_values.docRcd, 30, 2,
                                                                          static_cast<int32_t>(g_kshTmpD.parRcd))));
            Refresh();
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int RunEstimateDetail() {
    const CFormCallback callback(&KshDetProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int KshDetProc(int event, intptr_t argument) {
    static const DetailWindow window = {&Open, &Close, &EditRequested, &SumChanged, &SaveConfirmed, &Command};
    return DetailWindowEvent(event, argument, window);
}

}  // namespace velta::estimates
