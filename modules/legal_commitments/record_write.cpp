// UobWriteRecord: the commitment's record, its header and its KEKV lines, stored together.
#include "bilingual.h"
#include "commitment_card.h"
#include "commitment_exchange.h"
#include "commitment_header.h"
#include "commitment_routines.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "write_failure.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

ob::RubRecRecord& record = ob::g_rubRec;

constexpr ob::Bilingual kNoRegisterDay = {"Не указан день реестра. Юридическое обязательство не сохранено",
                                          "Не вказано день реєстру. Юридичне зобов'язання не збережено"};

void StampRecord(uint32_t flags) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    record.err = (flags & kWriteErrorMark) != 0 ? 1 : 0;
    record.cdDoc = ob::kCommitmentDocCode;
    record.cdUsr = info != nullptr ? static_cast<int32_t>(info->user) : 0;
}

int32_t Site() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->multiSite != 0 ? static_cast<int32_t>(info->site) : 0;
}

// Inserts the new commitment, or rewrites the one inserted before; false when no row was written.
bool InsertNew(uint32_t& flags) {
    TableDescr* rubRec = &ob::g_rubRecTable;
    record.grp = 0;
    record.grpHd = 0;
    record.err = (flags & kWriteErrorMark) != 0 ? 1 : 0;
    if ((flags & kWriteRewrite) != 0 && rt::XHasRecord(rubRec) != 0) {
        if ((flags & kWriteInserted) != 0) return rt::XUpdate(rubRec) != 0;
        record.cdSte = Site();
        flags |= kWriteInserted;
        return rt::XInsertRecord(rubRec) != 0;
    }
    if (rt::XHasRecord(rubRec) == 0) flags |= kWriteInserted;
    record.cdSte = Site();
    // A record without a number yet draws one: none is ever stored as 0.
    if (record.rcd != 0 && rt::XInsert(rubRec) != 0) return true;
    flags |= kWriteInserted;
    return rt::XInsertRecord(rubRec) != 0;
}

// The register day the new commitment goes into, read again inside the write: none current, or one
// another station deleted meanwhile, and the commitment would be stored without day, object or date.
bool RegisterDayStands() {
    TableDescr* days = &ob::g_rubDTable;
    if (rt::XHasRecord(days) == 0 || ob::g_rubD.rcd == 0) return false;
    rt::XSelectIndex(days, 2);
    return rt::XFastGetKey(days, __FILE_NAME__, __LINE__) != 0;
}

// Makes the record current again without losing what its buffer holds.
bool Reposition() {
    TableDescr* rubRec = &ob::g_rubRecTable;
    const ob::RubRecRecord written = record;
    rt::XSelectIndex(rubRec, 2);
    const bool found = rt::XFastGetKey(rubRec, __FILE_NAME__, __LINE__) != 0;
    record = written;
    return found;
}

}  // namespace

int UobWriteRecord(uint8_t isNew, uint32_t flags) {
    TableDescr* rubRec = &ob::g_rubRecTable;
    TableDescr* lines = &ob::g_tmKekvTable;
    rt::XTop(lines);
    const bool firstIsRecall = rt::XNext(lines) != 0 && ob::g_commitmentKekv.otz != 0;
    rt::XSetBit(&ob::g_commitmentHeader.vc, 1, firstIsRecall ? 0 : 1);
    StampRecord(0);
    // A refused lock or a failed write leaves no row of a new commitment and no half-written one. The
    // table service only notes a refused write, so the user hears of it here.
    rt::TableTransaction transaction(rubRec);
    if (!ob::Saved(transaction.IsOpen())) return 0;
    if (isNew != 0 && !RegisterDayStands()) {
        record.err = 0;
        ob::ShowWarning(kNoRegisterDay);
        return 0;
    }
    if (isNew != 0 && !ob::Saved(InsertNew(flags))) return 0;
    const int32_t id = record.rcd;
    rt::XUnposition(rubRec);
    if (maltorn::s_LockRecordAbsPrm_(rubRec, id, __FILE_NAME__, __LINE__) == 0) return 0;
    ob::UobExchange(sql::kKekvLines, ob::kExchangeDocument, ob::kExchangeStore);
    StampRecord(flags);
    bool written = Reposition() && rt::XUpdate(rubRec) != 0;
    maltorn::s_UnlockRecordAbsPrm_(rubRec, id, __FILE_NAME__, __LINE__);
    if (written && (flags & kWriteKeepLines) == 0)
        ob::UobExchange(sql::kKekvLines, ob::kExchangeLines, ob::kExchangeStore);
    record.err = 0;
    return ob::Saved(written && transaction.Commit() != 0) ? 1 : 0;
}

}  // namespace velta::savrel
