// Each entry passes the script's one number to the DEZORAV procedure of its name with a trailing
// underscore and answers its number; 0 when the call cannot be made.
#include "profile_procedures.h"

#include "script_bindings/binding.h"
#include "script_bindings/tables.h"
#include "velta/abi/proc.h"

namespace velta::decl::dezorav {

VELTA_PROCEDURE(DEZORAV, GET_CRTPRED_SCH_, int32_t(int32_t));
VELTA_PROCEDURE(DEZORAV, GET_CRTSCHBYRCV_, int32_t(int32_t));
VELTA_PROCEDURE(DEZORAV, GET_SPRDOMJEK_, int32_t(int32_t));
VELTA_PROCEDURE(DEZORAV, PRF_GET_NAME_, int32_t(int32_t));
VELTA_PROCEDURE(DEZORAV, READ_SPRDOL_, int32_t(int32_t));

}  // namespace velta::decl::dezorav

namespace velta::dobrant {
namespace {

namespace bindings = brasko::bindings;
namespace dez = decl::dezorav;
using bindings::Bind;

constexpr bindings::Row kRows[] = {
    Bind<"GET_CRTPRED_SCH", "10", 10, dez::GET_CRTPRED_SCH_>(),
    Bind<"GET_CRTSCHBYRCV", "10", 10, dez::GET_CRTSCHBYRCV_>(),
    Bind<"GET_SPRDOMJEK", "10", 10, dez::GET_SPRDOMJEK_>(),
    Bind<"PRF_GET_NAME", "10", 10, dez::PRF_GET_NAME_>(),
    Bind<"READ_SPRDOL", "10", 10, dez::READ_SPRDOL_>(),
};

}  // namespace

std::vector<FdHead*> ProfileProcedureEntries() { return bindings::DictionaryEntries(kRows); }

}  // namespace velta::dobrant
