/*
 * Runs the card editor over the sum of one distribution row and stores the breakdown. The entry
 * function finds the saved row and its cell, loads the cell's cards, lets the user edit them and
 * passes on to the saving step, which writes cell and cards in one transaction. One CellFields
 * object travels the whole way, so a cell number read or drawn by one step is what the next
 * statement sends.
 */
#include "distribution_rows_cards.h"

#include <cstring>

#include "estimates/exports.h"
#include "named_query.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "open_for_scope.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int16_t kDistributionCode = 335;
constexpr int32_t kYearColumn = 13;

// The descriptors hold the addresses of the members above them, so pass the object by reference; a
// copy's descriptors would still point into the original.
struct CellFields {
    int64_t line = 0;
    int32_t column = kYearColumn;
    int32_t mark = 0;
    int16_t code = kDistributionCode;
    MeroFD lineField = DataField("pDetRcd", &line, kTypeInt64);
    MeroFD columnField = DataField("pCol", &column, kTypeInt32);
    MeroFD markField = DataField("pCelRcd", &mark, kTypeInt32);
    MeroFD codeField = DataField("pCdDoc", &code, kTypeInt16);
};

bool Run(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return NamedQuery(statement, params, {}).Run(0, 0);
}

// The saved row of the working row, 0 when there is none.
int64_t SavedRow(const DistrWorkingRow& row) {
    // The row is const and the descriptors take writable addresses, hence the copy.
    DistrWorkingRow keys = row;
    int64_t saved = 0;
    MeroFD document = DataField("prmKshDocRcd", &g_distr.rcd, kTypeInt32);
    MeroFD kekv = DataField("KshTmpD_KEKVRcd", &keys.kekv, kTypeInt32);
    MeroFD kpkv = DataField("KshTmpD_KPKVRcd", &keys.kpkv, kTypeInt32);
    MeroFD org = DataField("KshTmpD_OrgRcd", &keys.org, kTypeInt32);
    MeroFD kdb = DataField("KshTmpD_KDBRcd", &keys.kdb, kTypeInt32);
    MeroFD result = DataField("pDetRcd", &saved, kTypeInt64);
    NamedQuery query(sql::kSavedRowOf, {&document, &kekv, &kpkv, &org, &kdb}, {&result});
    if (query.Run()) query.Next();
    return saved;
}

bool Found(const obligations::Statement& statement, std::initializer_list<MeroFD*> params, int32_t& mark) {
    MeroFD result = DataField("pCelRcd", &mark, kTypeInt32);
    NamedQuery query(statement, params, {&result});
    return query.Run() && query.Next();
}

// A new cell keeps the number drawn for it: the largest number may be another station's cell.
bool StoreCell(CellFields& f) {
    if (f.mark != 0) return Run(sql::kMoveRowCell, {&f.lineField, &f.columnField, &f.markField});
    // The number comes first because the insert sends it as a parameter; a result of 0 or less
    // stops before the insert.
    f.mark = maltorn::s_InsertRecordPrm_(&g_dstrDetCelTable, VELTA_SOURCE_FILE, __LINE__);
    return obligations::Saved(f.mark > 0) && Run(sql::kInsertRowCell, {&f.markField, &f.lineField, &f.columnField});
}

// The cell is stored before its cards, because a new cell has mark 0 until StoreCell fills it in.
// An early return leaves the transaction uncommitted.
int SaveBreakdown(CellFields& f) {
    static rt::Proxy<decl::norgai::f_SaveFinAnl_> f_SaveFinAnl_;
    rt::TableTransaction transaction(&g_dstrDetCelTable);
    // The statements report their own failures; the transaction, the record number and the host's
    // module only note theirs.
    if (!obligations::Saved(transaction.IsOpen()) || !StoreCell(f) ||
        !obligations::Saved(f_SaveFinAnl_(kDistributionCode, f.mark, 0) != 0))
        return 0;
    // Only whether a card row exists matters; the value read is not used. A cell left without
    // cards is deleted in the same transaction.
    int32_t any = 0;
    if (!Found(sql::kCellAnalytics, {&f.codeField, &f.markField}, any) && !Run(sql::kDeleteRowCell, {&f.markField}))
        return 0;
    return obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

}  // namespace

int KshDistrDetCards(const DistrWorkingRow& row, const char* focusedColumn, int16_t cardFile) {
    static rt::Proxy<decl::tervane::AccCompare_> AccCompare_;
    static rt::Proxy<decl::norgai::f_LoadFinAnl_> f_LoadFinAnl_;
    static rt::Proxy<decl::norgai::f_FinAnlSm_> f_FinAnlSm_;
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    if (AccCompare_(row.org) != 0) return 0;
    if (focusedColumn == nullptr || std::strcmp(focusedColumn, "KshTmpD_SumY") != 0) {
        rt::XMessBoxStr("Ошибка!", "Текущая ячейка не является значением изменения суммы!", 0, 0);
        return 0;
    }
    CellFields f;
    f.line = SavedRow(row);
    if (f.line == 0) return 0;
    // With no cell yet the mark stays 0, which StoreCell takes as the sign to draw a number and
    // insert.
    Found(sql::kRowCell, {&f.lineField, &f.columnField}, f.mark);
    // Lives until the return, so it spans loading, editing and saving.
    const obligations::OpenForScope breakdown(&obligations::g_tFinAnlTable);
    f_LoadFinAnl_(kDistributionCode, f.mark, 0);
    const bool posted = f_Entry_GetDocStt_(kDistributionCode, g_distr.rcd, static_cast<int32_t>(row.parRcd)) != 0;
    if (f_FinAnlSm_(posted ? 1 : 0, cardFile, &f.markField, 1, kDistributionCode, g_distr.dt) == 0) return 0;
    return SaveBreakdown(f);
}

}  // namespace velta::network
