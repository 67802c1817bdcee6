// The stored rows of a budget read into the data model: plans, facts and opening balances.
#include <map>
#include <utility>

#include "Quilmar_statements.h"
#include "amount_scale.h"
#include "budget_data.h"
#include "budget_tables.h"
#include "obligation_tables.h"
#include "velta/crc32.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;
using obligations::Statement;

constexpr Statement kAllRows = sql::Named("DSRRead");
constexpr Statement kRowsWithoutPlan = sql::Under("DSRRead", "DSRReadWithoutPlan");

// The column kind of a row's source table: 0 BdjParam, 1 BdjResult, 2 BdjPSld.
int32_t KindOfRow(int32_t rowType, int32_t previous) {
    // An unknown row type keeps the kind of the row before it, which is why the caller passes its
    // running kind; before the first row that kind is 0.
    switch (rowType) {
        case 0:
            return kColumnPlan;
        case 1:
            return kColumnFact;
        case 2:
            return kColumnBalance;
        default:
            return previous;
    }
}

}  // namespace

// The line number seeds the CRC and the four bytes of the column id run through it, so the two
// arguments are not interchangeable. The texts and the adjusted cells of ReadRows are filed under
// this key.
uint32_t CellKey(uint32_t columnId, int32_t line) {
    return rt::Crc32Update(static_cast<uint32_t>(line), &columnId, sizeof columnId);
}

// Opening balances sit in one fixed column whatever date is passed; the other kinds are looked up
// by date and kind.
uint32_t TBdjData::ColumnOfRow(uint16_t date, int32_t kind) const {
    return kind == kColumnBalance ? kFirstColumnId : first_.FindColumn(date, kind);
}

// Answers false for budget 0 or a statement that cannot be prepared, and true with nothing read
// when Execute gives 0. With `sums` the amounts are only collected there; without it they go
// straight into the cells of first_.
bool TBdjData::ReadRows(int32_t budget, RowSums* sums, CellTexts* texts, std::unordered_set<uint32_t>* adjusted,
                        uint8_t noPlan) {
    if (budget == 0) return false;
    LocFDLong rowType("sBdj_ParTp");
    LocFDDate date(FieldOf(g_bdjParamTable, "BdjP_DateB"));
    LocFDLong line(FieldOf(g_bdjParamTable, "BdjCh_Rcd"));
    // The table's own sum descriptor reads the stored value as it is kept, scaled by 10^6.
    int64_t stored = 0;
    // The descriptor is copied so that pointing its storage at the local `stored` leaves the
    // shared table's own descriptor as it was.
    MeroFD amount = *FieldOf(g_bdjParamTable, "BdjP_Sm");
    amount.storage = &stored;
    LocFDStr note(FieldOf(g_bdjParamTable, "BdjP_Add"));
    LocFDLong adjustment("BdjK_Rcd");
    LocFDLong budgetRcd("Bdj_Rcd");
    FldRef_SetLong(FldRef{&budgetRcd}, budget);

    const Statement& statement = noPlan != 0 ? kRowsWithoutPlan : kAllRows;
    rt::TSimpleQuery query;
    for (FieldHolder* field : std::initializer_list<FieldHolder*>{&rowType, &date, &line, &note, &adjustment})
        query.Fields().Add(field->GetFD());
    query.Fields().Add(&amount);
    query.Params().Add(budgetRcd.GetFD());
    if (query.Prepare(statement.name, statement.text, 1) == 0) return false;
    if (query.Execute() == 0) return true;

    const int64_t scale = AmountScale();
    // Remembers the column of each date and kind, so ColumnOfRow runs once per pair however many
    // rows share it. Whatever the first look-up gave is reused too.
    std::map<std::pair<uint16_t, int32_t>, uint32_t> columns;
    int32_t kind = 0;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) {
        kind = KindOfRow(FldRef_GetLong(FldRef{&rowType}), kind);
        // Balance rows drop their date, so all balances of a line fall under the same sum key and
        // cell.
        const uint16_t day =
            kind == kColumnBalance ? kEmptyDate : static_cast<uint16_t>(FldRef_GetShort(FldRef{&date}));
        const int32_t lineId = FldRef_GetLong(FldRef{&line});
        // Integer division cuts towards zero. With a scale of 10000, for example, a stored
        // 12345678 (12.345678) becomes 1234, that is 12.34 with two decimals.
        const int64_t value = stored / scale;
        const auto [cached, added] = columns.try_emplace({day, kind}, 0);
        if (added) cached->second = ColumnOfRow(day, kind);
        const uint32_t column = cached->second;

        if (sums != nullptr)
            (*sums)[{lineId, day, kind}] += value;
        else
            first_.PutCell(day, kind, column, static_cast<uint32_t>(lineId), value, kCellAdd);

        const uint32_t key = CellKey(column, lineId);
        // A fact's note is ignored, so a fact can still be marked as adjusted below. A plan or
        // balance row with a note takes the first branch and is not marked, even if its adjustment
        // is filled; a later note for the same cell replaces the earlier one.
        const std::string text = kind != kColumnFact ? note.ValueStr() : std::string();
        if (!text.empty()) {
            if (texts != nullptr) (*texts)[key] = text;
        } else if (adjusted != nullptr && !adjustment.IsEmpty()) {
            adjusted->insert(key);
        }
        // The line is recorded for every row read, whichever destination its amount went to.
        keys_.insert(static_cast<uint32_t>(lineId));
    }
    return true;
}

}  // namespace velta::budget
