/*
 * Runs the child's side of a locking test: after the parent's first message it loads the routines
 * module in a host of its own and keeps one row locked until the next message.
 */
#include "station2.h"

#include "core/linker.h"
#include "core/loader.h"
#include "routines_exports.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::test {

int HoldRowAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t record) {
    namespace routines = decl::test_tervane_routines;
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.loader().Load("TestTervaneRoutines") != 1) return 1;
    auto state =
        reinterpret_cast<routines::f_State_::Signature*>(host.linker().Find("TestTervaneRoutines", "f_State_"));
    auto lock = reinterpret_cast<decl::maltorn::s_LockRecordAbsPrm_::Signature*>(
        host.linker().Find("MALTORN", "s_LockRecordAbsPrm_"));
    parent.Send(lock(state()->rows, record, "station2.cpp", __LINE__) != 0 ? int64_t{kLocked} : 0);
    // The host is a local object, so waiting here keeps it alive while the parent works against
    // the lock.
    parent.Receive();  // release
    return 0;
}

}  // namespace velta::test
