/*
 * Plays the part of a user editing one cell in a detail grid. The station's working rows of a
 * document are read into the module's shared row buffer, the wanted row is located and changed
 * there, written back and rolled up to its parents, and the whole grid is returned as text. Sums
 * are integers in millionths, so 45'000'000 prints as 45.00.
 */
#include "working_grid.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "estimate_tables.h"
#include "module_fields.h"
#include "obligation_tables.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "working_rows.h"

namespace velta::test {

namespace {

namespace es = estimates;
using obligations::FieldOf;

constexpr const char* kGridRows =
    "select * from KshTmpD where KshTmpD_Station = :prmKshStation and KshTmpD_DocRcd = :prmKshDocRcd "
    "order by KshTmpD_Rcd";

std::string GridText(TableDescr* rows) {
    std::string text;
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) {
        char row[96];
        std::snprintf(row, sizeof row, "%d|%.2f|%.2f", es::g_kshTmpD.kekvRcd,
                      static_cast<double>(es::g_kshTmpD.sums.year) / 1e6,
                      static_cast<double>(es::g_kshTmpD.sums.total) / 1e6);
        text += (text.empty() ? "" : "; ") + std::string(row);
    }
    return text;
}

}  // namespace

const char* EditWorkingRow(int32_t document, int32_t row, int32_t column, int64_t sum) {
    // The returned pointer refers to this string and holds until the next call. It stays empty
    // when the query fails or the row is not in the grid.
    static std::string answer;
    answer.clear();
    es::g_values.docRcd = document;
    rt::TSimpleQuery grid;
    // The grid's rows read into the module's working-row buffer, as the detail grids bind them.
    for (MeroFD* const* field = es::g_kshTmpDTable.fields; *field != nullptr; ++field) grid.Fields().Add(*field);
    grid.Params().Add(&es::g_prmKshStation).Add(&es::g_prmKshDocRcd);
    es::g_values.station = static_cast<int32_t>(rt::XGetStation());
    if (grid.Prepare("qGridRows", kGridRows, 1) != 1 || grid.Execute() != 1) return answer.c_str();
    TableDescr* rows = grid.DataSet();
    rt::XTop(rows);
    bool found = false;
    while (!found && rt::XNext(rows) != 0) found = es::g_kshTmpD.rcd == row;
    if (!found) return answer.c_str();
    // Columns 1 to 12 are months and 13 is the annual sum. Only a month changes the months' total,
    // so only that branch adds it up again.
    if (column == es::kMonths + 1) {
        es::g_kshTmpD.sums.year = sum;
    } else {
        es::g_kshTmpD.sums.month[column - 1] = sum;
        es::KshTmpDSumMonths();
    }
    rt::XUpdate(rows);
    // Runs after the update, so the edited sums are already in the data set when the parents are
    // rolled up.
    es::KshTmpDRollUpParent(rows);
    answer = GridText(rows);
    return answer.c_str();
}

}  // namespace velta::test
