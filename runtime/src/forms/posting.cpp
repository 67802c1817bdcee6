// The posting transaction guard.
#include <exception>

#include "velta/error.h"
#include "velta/fields.h"
#include "velta/procs/peldor.h"

namespace velta {

namespace {

namespace peldor = decl::peldor;

rt::Proxy<peldor::f_StartEntTrans_> f_StartEntTrans_;
rt::Proxy<peldor::f_CommitEntTrans_> f_CommitEntTrans_;
rt::Proxy<peldor::f_RollbackEntTrans_> f_RollbackEntTrans_;
rt::Proxy<peldor::f_ReleaseEntTrans_> f_ReleaseEntTrans_;

constexpr int32_t kAnyBook = -1;

// Joins the halves into one 64-bit number; -1 and -1 give -1. The low half goes through an
// unsigned type, as its sign would otherwise spread over the high half. The field refers to the
// local variable, so it is valid just during the call.
uint32_t StartTransaction(int32_t low, int32_t high) {
    int64_t book =
        static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
    MeroFD field;
    rt::XInitFD(&field, &book, kTypeSum, 0, 0, "lPlsBook", nullptr);
    return f_StartEntTrans_(&field);
}

}  // namespace

// A nonzero handle is taken over and 0 starts a new transaction. The number of exceptions in
// flight is noted for the destructor.
CEntTrans::CEntTrans(uint32_t handle)
    : handle_(handle != 0 ? handle : StartTransaction(kAnyBook, kAnyBook)), uncaught_(std::uncaught_exceptions()) {}

CEntTrans::~CEntTrans() {
    if (handle_ != 0 && state_ == kOpen) {
        // Compares with the number noted at construction, so a guard created while another
        // exception unwinds can still commit: 1 then and 1 now commits, 1 then and 2 now rolls
        // back.
        if (std::uncaught_exceptions() > uncaught_) {
            f_RollbackEntTrans_(handle_);
        } else if (f_CommitEntTrans_(handle_) == 0) {
            // No caller is left to answer to: the user learns here that the postings were lost.
            VELTA_REPORT("CEntTrans", rt::kReportAlways)
            ("Ошибка", "Проводки не сохранены: транзакция %u не зафиксирована.", handle_);
        }
    }
    // The release follows whichever branch was taken, and applies to a handle that was passed in
    // as well.
    f_ReleaseEntTrans_(handle_);
}

// A failed commit leaves the state unchanged, so a transaction that is still open is tried again
// by the destructor.
bool CEntTrans::Commit() {
    if (handle_ == 0 || state_ == kCommitted) return false;
    if (f_CommitEntTrans_(handle_) == 0) return false;
    state_ = kCommitted;
    return true;
}

// On success the new state keeps the destructor from committing.
bool CEntTrans::Rollback() {
    if (handle_ == 0) return false;
    if (f_RollbackEntTrans_(handle_) == 0) return false;
    state_ = kRolledBack;
    return true;
}

}  // namespace velta
