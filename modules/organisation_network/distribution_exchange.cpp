#include "distribution_exchange.h"

#include <algorithm>
#include <cstdio>

#include "bilingual.h"
#include "distribution_store.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_values.h"
#include "write_failure.h"

namespace velta::network {

namespace {

bool LeavesTheFolder(const std::string& account) {
    return account.find_first_of("/\\") != std::string::npos || account.find("..") != std::string::npos;
}

enum class Replace : uint8_t { kDone, kKept, kFailed };

// A header of that number in the year stays unless the user agrees to replace it.
Replace MayReplace(const VddImportRecord& record) {
    const int32_t existing = KshDistrFindByNumber(record.number, record.date);
    if (existing == 0) return Replace::kDone;
    if (rt::XQueryBoxStr("Вопрос:", "Распределение № %lu уже существует.\\nЗаменить существующие данные?", 0, 0,
                         static_cast<unsigned long>(record.number)) != decl::maltorn::kAnswerYes) {
        rt::XMessBoxStr("Отмена", "Импорт отменён пользователем.", 0, 0);
        return Replace::kKept;
    }
    return KshDistrDelete(existing) != 0 ? Replace::kDone : Replace::kFailed;
}

bool NewHeader(const VddImportRecord& record) {
    g_distr = {};
    std::snprintf(g_distr.num, sizeof g_distr.num, "%lu", static_cast<unsigned long>(record.number));
    g_distr.dt = record.date;
    g_distr.fond = record.kind.fond;
    g_distr.bjt = record.kind.bjt;
    g_distr.type = record.kind.type;
    KshFindDistrEstimate();
    g_distrMode = DistrMode::kNew;
    return KshDistrSave() != 0;
}

// The row and the header's new total, in the record's savepoint.
bool AddRow(const VddImportRecord& record) {
    rt::TableTransaction transaction(&g_kshDstrDetTable);
    g_dstrDet = {};
    if (!transaction.IsOpen() || maltorn::s_InsertRecordPrm_(&g_kshDstrDetTable, VELTA_SOURCE_FILE, __LINE__) == 0)
        return false;
    g_dstrDet.dstrRcd = g_distr.rcd;
    g_dstrDet.kekvRcd = record.kekv;
    g_dstrDet.kpkvRcd = record.kpkv;
    g_dstrDet.orgRcd = record.org;
    g_dstrDet.kdbRcd = record.kdb;
    g_dstrDet.sum = record.sum;
    rt::XStrCopy(g_dstrDet.cmt, record.cmt, 255);
    g_dstrDet.krk = g_window.myNetCode;
    obligations::NamedQuery insert(sql::kInsertDistrRow, {}, {});
    for (MeroFD* const* field = g_kshDstrDetTable.fields; *field != nullptr; ++field) insert.Params().Add(*field);
    if (!insert.Run(rt::StatementUse::kChangesRows)) return false;
    int64_t total = g_distr.sum + record.sum;
    MeroFD totalField = DataField("Distr_Sum", &total, kTypeSum, 8, 6);
    MeroFD document = DataField("prmKshDocRcd", &g_distr.rcd, kTypeInt32);
    if (!obligations::NamedQuery(sql::kStoreDistrTotal, {&totalField, &document}, {})
             .Run(rt::StatementUse::kChangesRows) ||
        transaction.Commit() != 1)
        return false;
    g_distr.sum = total;
    return true;
}

// What the records came to: all written, or the user kept an existing header (what came before it
// stays), or a write failed.
enum class Imported : uint8_t { kAll, kKept, kFailed };

bool Importable(const VddImportRecord& record) { return record.org != 0 && record.kekv != 0 && record.kpkv != 0; }

// The records of one number, as they follow each other.
std::span<const VddImportRecord> SameNumber(std::span<const VddImportRecord> records) {
    size_t count = 1;
    while (count < records.size() && records[count].number == records.front().number) ++count;
    return records.first(count);
}

Imported WriteRecords(std::span<const VddImportRecord> records) {
    for (std::span<const VddImportRecord> rest = records; !rest.empty();) {
        const std::span<const VddImportRecord> distribution = SameNumber(rest);
        rest = rest.subspan(distribution.size());
        const VddImportRecord& first = distribution.front();
        // A stored distribution is never replaced by one none of whose records can be imported.
        if (std::none_of(distribution.begin(), distribution.end(), Importable) &&
            KshDistrFindByNumber(first.number, first.date) != 0)
            continue;
        if (const Replace replace = MayReplace(first); replace != Replace::kDone)
            return replace == Replace::kKept ? Imported::kKept : Imported::kFailed;
        if (!NewHeader(first)) return Imported::kFailed;
        for (const VddImportRecord& record : distribution)
            if (Importable(record) && !AddRow(record)) return Imported::kFailed;
    }
    return Imported::kAll;
}

}  // namespace

bool KshDistrImportRecords(std::span<const VddImportRecord> records) {
    // The headers replaced, and those and their rows written, in one transaction: a failure leaves
    // the distributions as they were.
    rt::TableTransaction transaction(&g_kshDistrTable);
    const Imported imported = transaction.IsOpen() ? WriteRecords(records) : Imported::kFailed;
    if (imported == Imported::kFailed || transaction.Commit() != 1) {
        obligations::TellNotSaved();
        return false;
    }
    return imported == Imported::kAll;
}

bool KshDistrAccountFolder(const std::string& chosen, const std::string& account, std::string& folder) {
    static rt::Proxy<decl::quentar::s_Dir_Exist_> s_Dir_Exist_;
    static rt::Proxy<decl::quentar::s_Dir_Create_> s_Dir_Create_;
    if (account.empty()) {
        folder = chosen;
        return true;
    }
    folder = !chosen.empty() && chosen.back() == '/' ? chosen + account : chosen + "/" + account;
    if (!LeavesTheFolder(account) && (s_Dir_Exist_(folder.c_str()) != 0 || s_Dir_Create_(folder.c_str()) != 0))
        return true;
    rt::XMessBoxStr("Ошибка", "Не удалось создать каталог", 0, 0);
    return false;
}

VddHeaderKind KshDistrImportKind(int32_t fundCode, int32_t kpk, int64_t s1, int64_t s2) {
    VddHeaderKind kind{};
    // The export writes 0 for the general fund and the account's code of a special one (2, 3 or 6).
    kind.fond = static_cast<int8_t>(fundCode != 0 ? 1 : 0);
    kind.bjt = static_cast<int8_t>(kpk == 0 ? 2 : 1);
    kind.type = static_cast<int8_t>(s1 != 0 ? 1 : (s2 != 0 ? 2 : 0));
    return kind;
}

}  // namespace velta::network
