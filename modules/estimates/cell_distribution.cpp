/*
 * Lets the user spread one sum cell over analytic cards. The cell is identified by a mark, looked
 * up by line and column; its distribution is loaded into the working table, joined on request by
 * the change lines' sums, and edited there. Only if the editor reports a save does
 * SaveDistribution start its transaction, settle the mark, store the distribution under it and
 * drop a mark nothing refers to. CellFields carries the mark through these steps, with 0 meaning
 * that the cell has none yet.
 */
#include "cell_distribution.h"

#include <string>

#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/norgai.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

namespace norgai = decl::norgai;

constexpr int kYearColumn = kMonths + 1;

// The distribution's working table, open while the editor runs.
class OpenDistribution {
public:
    // Remembers whether the table was already open, since the destructor may close only what this
    // object opened.
    OpenDistribution() : opened_(rt::XIsOpen(&obligations::g_tFinAnlTable) == 0) {
        if (opened_) rt::XOpenEx(&obligations::g_tFinAnlTable, 2);
    }
    ~OpenDistribution() {
        if (opened_) rt::XClose(&obligations::g_tFinAnlTable);
    }
    OpenDistribution(const OpenDistribution&) = delete;
    OpenDistribution& operator=(const OpenDistribution&) = delete;

private:
    bool opened_;
};

const obligations::Statement& Of(const sql::DocumentStatements& twins, bool isChange) {
    return isChange ? twins.certificate : twins.estimate;
}

// The cell's mark, its line and column, and the document code as the statements bind them.
struct CellFields {
    // The field descriptors hold the addresses of line, column, mark and code, so the object is
    // passed by reference: in a copy they would still point at the original. The values are
    // declared first and are thus set before the descriptors are built.
    explicit CellFields(const DistributedCell& cell)
        : line(cell.line),
          column(cell.column),
          code(cell.documentCode),
          lineField(DataField("pDetRcd", &line, kTypeInt64)),
          columnField(DataField("pCol", &column, kTypeInt32)),
          markField(DataField("pCelRcd", &mark, kTypeInt32)),
          codeField(DataField("pCdDoc", &code, kTypeInt16)) {}
    int64_t line;
    int32_t column;
    int32_t mark = 0;
    int16_t code;
    MeroFD lineField;
    MeroFD columnField;
    MeroFD markField;
    MeroFD codeField;
};

bool Found(const obligations::Statement& statement, CellFields& f, std::initializer_list<MeroFD*> params) {
    // Read into a local, because f.mark may itself be bound as a parameter; it stays unchanged
    // when no row comes.
    int32_t mark = 0;
    MeroFD result = DataField("pCelRcd", &mark, kTypeInt32);
    obligations::NamedQuery query(statement, params, {&result});
    if (!query.Run() || !query.Next()) return false;
    f.mark = mark;
    return true;
}

bool Run(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return obligations::NamedQuery(statement, params, {}).Run(rt::StatementUse::kChangesRows);
}

// A new mark is the number drawn for it: reading back the largest mark would take a cell another
// station inserted meanwhile.
bool InsertMark(const DistributedCell& cell, CellFields& f) {
    f.mark = maltorn::s_InsertRecordPrm_(cell.isChange ? &g_chngCelTable : &g_kshCelTable, __FILE_NAME__, __LINE__);
    if (!obligations::Saved(f.mark > 0)) return false;
    return Run(Of(sql::kInsertCell, cell.isChange), {&f.markField, &f.lineField, &f.columnField});
}

int SaveDistribution(const DistributedCell& cell, CellFields& f) {
    static rt::Proxy<norgai::f_SaveFinAnl_> f_SaveFinAnl_;
    rt::TableTransaction transaction(cell.isChange ? &g_chngCelTable : &g_kshCelTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    // Judged after the editor, which was given the mark's field. A known mark is moved to the line
    // and column, a mark of 0 is replaced by a newly drawn one.
    const bool known = f.mark != 0;
    if (known ? !Run(Of(sql::kMoveCell, cell.isChange), {&f.lineField, &f.columnField, &f.markField})
              : !InsertMark(cell, f))
        return 0;
    if (!obligations::Saved(f_SaveFinAnl_(cell.documentCode, f.mark, 0) != 0)) return 0;
    // A second set of fields takes the mark found, so f.mark stays available for the delete.
    CellFields check(cell);
    if (!Found(sql::kCellDistribution, check, {&f.codeField, &f.markField}) &&
        !Run(Of(sql::kDeleteCell, cell.isChange), {&f.markField}))
        return 0;
    return obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

// The change lines' analytic sums of the cell added to the editor's lines.
void LoadChangeAnalytics(int column) {
    int32_t col = column;
    MeroFD columnField = DataField("pCol", &col, kTypeInt32);
    // The keys come from the current KshTmpD row, so the caller must have the edited line in that
    // buffer.
    MeroFD keys[] = {DataField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd, kTypeInt32),
                     DataField("KshTmpD_KPKVRcd", &g_kshTmpD.kpkvRcd, kTypeInt32),
                     DataField("KshTmpD_OrgRcd", &g_kshTmpD.orgRcd, kTypeInt32),
                     DataField("KshTmpD_KDBRcd", &g_kshTmpD.kdbRcd, kTypeInt32)};
    MeroFD card = DataField("FinAnl_RcdAnl", &obligations::g_finAnl.rcdAnl, kTypeInt64);
    MeroFD sum = DataField("FinAnl_Sm", &obligations::g_finAnl.sm, kTypeSum, 0, obligations::kSumDecimals);
    obligations::NamedQuery query(
        sql::kChangeAnalytics, {&g_prmKshDocRcd, &columnField, &keys[0], &keys[1], &keys[2], &keys[3]}, {&card, &sum});
    if (!query.Run()) return;
    while (query.Next()) {
        // The card and sum are bound to the table's buffer, so Next has already filled them;
        // flowRcd is not among the results and is set by hand.
        obligations::g_finAnl.flowRcd = 0;
        rt::XInsert(&obligations::g_tFinAnlTable);
    }
}

}  // namespace

int SumCellColumn(const char* fieldName, bool isChange) {
    const std::string name = fieldName != nullptr ? fieldName : "";
    const std::string prefix = "KshTmpD_Sum";
    if (name == prefix + "Y") return kYearColumn;
    // Whole names are compared, so KshTmpD_Sum12 is not taken for month 1: it gives 12, and
    // KshTmpD_SumY gives 13.
    for (int month = 1; month <= kMonths; ++month)
        if (name == prefix + std::to_string(month)) return month;
    rt::XMessBoxStr("Внимание!",
                    isChange ? "Текущая ячейка не является значением изменения суммы!"
                             : "Текущая ячейка не является значением суммы!",
                    0, 0);
    return 0;
}

int EditCellDistribution(const DistributedCell& cell) {
    static rt::Proxy<norgai::f_LoadFinAnl_> f_LoadFinAnl_;
    static rt::Proxy<norgai::f_FinAnlSm_> f_FinAnlSm_;
    // Declared first, so the working table is open before loading and closes only after
    // SaveDistribution has ended.
    const OpenDistribution distribution;
    CellFields f(cell);
    Found(Of(sql::kFindCell, cell.isChange), f, {&f.columnField, &f.lineField});
    f_LoadFinAnl_(cell.documentCode, f.mark, 0);
    if (cell.withChanges) LoadChangeAnalytics(cell.column);
    if (f_FinAnlSm_(cell.readOnly ? 1 : 0, cell.cardFile, &f.markField, 1, cell.documentCode, cell.date) == 0) return 0;
    return SaveDistribution(cell, f);
}

}  // namespace velta::estimates
