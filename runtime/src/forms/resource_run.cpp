/*
 * Ties a pair of calls to an object's lifetime: construction calls s_PrgResSTS_RunInit_ with the
 * two pointers, and destruction calls s_PrgResSTS_RunTerm_, so leaving the scope ends the run.
 */
#include "velta/resource_run.h"

#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"

namespace velta {
namespace {

namespace quentar = decl::quentar;

rt::ConstructorProxy<quentar::s_PrgResSTS_RunInit_, rt::CountAt::After> s_PrgResSTS_RunInit_;
rt::DestructorProxy<quentar::s_PrgResSTS_RunTerm_, quentar::s_PrgResSTS_RunInit_, rt::CountAt::After>
    s_PrgResSTS_RunTerm_;

}  // namespace

ResourceRun::ResourceRun(uint32_t* first, uint32_t* second) { s_PrgResSTS_RunInit_(first, second); }

ResourceRun::~ResourceRun() { s_PrgResSTS_RunTerm_(); }

}  // namespace velta
