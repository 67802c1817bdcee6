/*
 * Guards and saves the edits made to estimate lines through the station's working rows.
 * BeginEstimateEdit runs the checks, finds or inserts the line through the shared g_kshDet buffer,
 * then locks it and keeps its number in g_locked. SaveEstimateRows later writes the marked rows in
 * one transaction and, once that is committed, calls ReleaseEstimateLocks. Locks therefore outlive
 * the edit of one cell and gather until a save succeeds or the release is called.
 */
#include "estimate_edit.h"

#include <algorithm>
#include <vector>

#include "access_check.h"
#include "bilingual.h"
#include "estimate_tables.h"
#include "import_run.h"
#include "import_statements.h"
#include "marked_rows.h"
#include "module_fields.h"
#include "named_query.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;
using obligations::NamedQuery;

rt::Proxy<decl::peldor::f_Entry_GetDocSttEx_> f_Entry_GetDocSttEx_;

constexpr int16_t kEstimateCode = 338;
constexpr int kLastSumColumn = 12;

constexpr Bilingual kAttention = {"Внимание", "Увага"};
constexpr Bilingual kChildKekv = {"КЕКВ имеет подчиненные записи. Данные должны вводиться по ним.",
                                  "КЕКВ мае підлеглі записи, Дані повинні вводитися по ним"};
constexpr const char* kPosted = "Строка проведена в главную книгу.\\nИзменение запрещено.";
constexpr const char* kChanged = "Нельзя изменить эту сумму. Существует изменение по ней.";
constexpr const char* kHeld = "Запись редактируется другим пользователем.\\nВозможен только просмотр.";
constexpr const char* kNotCreated =
    "Не удалось заблокировать запись.\\nВозможно запись редактируется другим пользователем.";

// The lines this window holds locked.
std::vector<int32_t> g_locked;

// The texts hold no directives; their backslash-n pairs break lines.
void Refuse(const char* title, const char* text) { rt::XMessBoxStr(title, text, 0, 0); }

// One fetched row is enough to answer yes, so the query is not read further. A query that does not
// run answers no.
bool HasChildKekv(int32_t kekv) {
    int32_t parent = kekv;
    int32_t child = 0;
    MeroFD parentField = DataField("KshTmpD_KEKVRcd", &parent, kTypeInt32);
    MeroFD childField = DataField("PayEKRcd", &child, kTypeInt32);
    NamedQuery query(sql::kChildKekv, {&parentField}, {&childField});
    return query.Run() && query.Next();
}

// The estimate's line of the cell's keys under the site's network code, created when there is none;
// 0 when it could not be created.
int64_t FindOrCreateLine(const EstimateCell& cell) {
    // The buffer is emptied first, so the search and a later insert see only the keys set below
    // and nothing left from a line handled before.
    g_kshDet = {};
    g_kshDet.kshRcd = g_values.docRcd;
    g_kshDet.krk = g_values.myNetCd;
    g_kshDet.kekvRcd = cell.kekv;
    g_kshDet.kpkvRcd = cell.kpkv;
    g_kshDet.orgRcd = cell.org;
    g_kshDet.kdbRcd = cell.kdb;
    int64_t found = 0;
    MeroFD foundField = DataField("prmKshDetRcd", &found, kTypeInt64);
    if (RunOnRecord(sql::kFindEstimateLine, g_kshDetTable, {}, {&foundField}) && found != 0) return found;
    maltorn::s_InsertRecordPrm_(&g_kshDetTable, __FILE_NAME__, __LINE__);
    return RunOnRecord(sql::kInsertImportRow, g_kshDetTable) ? g_kshDet.rcd : 0;
}

bool LockLine(int64_t line) {
    const auto record = static_cast<int32_t>(line);
    // A line already held here is unlocked and taken off the list first, so the test and the lock
    // start afresh and no record is listed twice.
    const auto held = std::find(g_locked.begin(), g_locked.end(), record);
    if (held != g_locked.end()) {
        maltorn::s_UnlockRecordAbsPrm_(&g_kshDetTable, record, __FILE_NAME__, __LINE__);
        g_locked.erase(held);
    }
    // The two calls answer in opposite ways: the test passes with 0, the lock with a non-zero
    // value.
    if (maltorn::s_TestLockRecordAbsPrm_(&g_kshDetTable, record, __FILE_NAME__, __LINE__) != 0 ||
        maltorn::s_LockRecordAbsPrm_(&g_kshDetTable, record, __FILE_NAME__, __LINE__) == 0) {
        Refuse(InLanguage(kAttention), kHeld);
        return false;
    }
    g_locked.push_back(record);
    return true;
}

}  // namespace

// The checks stop at the first failure. The line may still be 0 here, for a working row that has
// no line yet.
bool LineEditable(int32_t org, int32_t kekv, const PostedState& state) {
    if (AccCompare(org) != 0) return false;
    if (HasChildKekv(kekv)) {
        Refuse(InLanguage(kAttention), InLanguage(kChildKekv));
        return false;
    }
    const int posted =
        f_Entry_GetDocSttEx_(state.docCode, state.document, 30, state.kind, static_cast<int32_t>(state.line));
    if (posted == 1 || posted == 2) {
        Refuse("Внимание", kPosted);
        return false;
    }
    return true;
}

void ReportLineNotCreated() { Refuse(InLanguage(kAttention), kNotCreated); }

bool BeginEstimateEdit(EstimateCell& cell) {
    if (!LineEditable(cell.org, cell.kekv, {kEstimateCode, g_values.docRcd, 2, cell.parRcd})) return false;
    // The change mark blocks only sum columns: a marked cell in column 5 or 12 is refused, one in
    // column 13 goes on.
    if (cell.column >= 0 && cell.column <= kLastSumColumn && cell.changeMarked) {
        Refuse(InLanguage(kAttention), kChanged);
        return false;
    }
    // The lock needs a record number, so a new key combination gets its line now, after the
    // checks, and a refused edit creates none. The number goes back to the caller through the
    // cell.
    if (cell.parRcd == 0) {
        cell.parRcd = FindOrCreateLine(cell);
        if (cell.parRcd == 0) {
            ReportLineNotCreated();
            return false;
        }
    }
    return LockLine(cell.parRcd);
}

// Each early return leaves the inner block before the commit and before the locks are released, so
// a failed save can be repeated.
int SaveEstimateRows() {
    {
        // The statements report their own failures; the transaction and the record numbers only note theirs.
        rt::TableTransaction transaction(&g_kshDetTable);
        if (!obligations::Saved(transaction.IsOpen())) return 0;
        // All rows are collected before the first write, so clearing marks in the loop cannot
        // change which rows are visited.
        std::vector<MarkedRow> rows;
        if (!ReadMarkedRows(sql::kMarkedEstimateRows, rows)) return 0;
        for (const MarkedRow& row : rows) {
            MarkedRowFields fields;
            fields.row = row;
            if (row.parRcd != 0) {
                if (!WriteRow(sql::kUpdateEstimateLine, fields, {})) return 0;
            } else {
                if (!obligations::Saved(maltorn::s_InsertRecordPrm_(&g_kshDetTable, __FILE_NAME__, __LINE__) != 0))
                    return 0;
                MeroFD lineField = DataField("KshDet_Rcd", &g_kshDet.rcd, kTypeInt64);
                if (!WriteRow(sql::kInsertEstimateLine, fields, {&lineField, &g_prmKshDocRcd, &g_prmKshMyNetCd}))
                    return 0;
            }
            // The mark is cleared in the same transaction as the sums: if the third row fails, the
            // first two keep their marks too.
            if (!WriteRow(sql::kClearRowMark, fields, {&g_prmKshStation})) return 0;
        }
        if (!obligations::Saved(transaction.Commit() == 1)) return 0;
    }
    // Released only now, so nobody can lock a line whose new sums are not yet committed.
    ReleaseEstimateLocks();
    return 1;
}

void ReleaseEstimateLocks() {
    for (const int32_t record : g_locked)
        maltorn::s_UnlockRecordAbsPrm_(&g_kshDetTable, record, __FILE_NAME__, __LINE__);
    g_locked.clear();
}

}  // namespace velta::estimates
