/*
 * Gives modules a pair of functions that lock and unlock a resource named by card, level and
 * reference. Both build the same key and pass it to the catalogue's record locks, so an unlock
 * must repeat the exact three values of its lock. Storage errors end here as transcript notes and
 * do not pass on to the calling module.
 */
#include "maltorn/resource_lock.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/record_locks.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/maltorn.h"

namespace velta::host {

namespace {

// A resource is a row of its own in the lock store, apart from every table's records.
storage::LockKey KeyOf(int16_t card, uint8_t level, int32_t reference) {
    // Card 5 at level 2 becomes "XAnl:5:2", with the reference as the row.
    return {"resource", "XAnl:" + std::to_string(card) + ":" + std::to_string(level), reference};
}

int Lock(int16_t card, uint8_t level, int32_t reference) {
    try {
        // 0 stands for a lock not granted as well as for a failed store; only the failure leaves a
        // note.
        return Host::Current()->tables().Catalogue().Locks().Lock(KeyOf(card, level, reference)) ? 1 : 0;
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("MALTORN resource lock: ") + error.what());
        return 0;
    }
}

void Unlock(int16_t card, uint8_t level, int32_t reference) {
    try {
        Host::Current()->tables().Catalogue().Locks().Unlock(KeyOf(card, level, reference));
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("MALTORN resource unlock: ") + error.what());
    }
}

// One static record serves every caller, so the pointer handed out stays valid for the whole run
// of the program.
decl::maltorn::ResourceLock g_resourceLock{&Lock, &Unlock};

decl::maltorn::ResourceLock* GetResLock() { return &g_resourceLock; }

}  // namespace

void RegisterResourceLock(Host& host) {
    host.linker().HostModule("MALTORN").Add<decl::maltorn::s_GetResLock_, &GetResLock>();
}

}  // namespace velta::host
