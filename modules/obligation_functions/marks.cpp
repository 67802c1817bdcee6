/*
 * Answers whether a record is marked by asking s_IsRecordMarkedRcd_ about one numbered mark set.
 * The exported functions differ only in the set they name, so an id marked in one need not be
 * marked in another.
 */
#include "marks.h"

#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"

namespace velta::keltrin {

namespace {

constexpr uint32_t kRegisterMarks = 1701;
constexpr uint32_t kCommitmentMarks = 1704;
constexpr uint32_t kObligationMarks = 1705;

uint8_t IsMarked(uint32_t markers, int32_t id) {
    static rt::Proxy<decl::quentar::s_IsRecordMarkedRcd_> s_IsRecordMarkedRcd_;
    return s_IsRecordMarkedRcd_(markers, id);
}

}  // namespace

uint8_t UB_IsMarkedId_(int32_t commitment) { return IsMarked(kCommitmentMarks, commitment); }
uint8_t UB_IsMarkedIdR_(int32_t id) { return IsMarked(kRegisterMarks, id); }
uint8_t FB_IsMarkedIdF_(int32_t obligation) { return IsMarked(kObligationMarks, obligation); }

}  // namespace velta::keltrin
