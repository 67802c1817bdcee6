#include "velta/resource_run.h"

#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"

namespace velta {
namespace {

namespace q = decl::quentar;

rt::ConstructorProxy<q::s_PrgResSTS_RunInit_, rt::CountAt::After> s_PrgResSTS_RunInit_;
rt::DestructorProxy<q::s_PrgResSTS_RunTerm_, q::s_PrgResSTS_RunInit_, rt::CountAt::After> s_PrgResSTS_RunTerm_;

}  // namespace

ResourceRun::ResourceRun(uint32_t* first, uint32_t* second) { s_PrgResSTS_RunInit_(first, second); }

ResourceRun::~ResourceRun() { s_PrgResSTS_RunTerm_(); }

}  // namespace velta
