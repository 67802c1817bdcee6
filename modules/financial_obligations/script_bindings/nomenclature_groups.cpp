// "_SKLGRCL": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/beltro.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace beltro = decl::beltro;

constexpr Row kRows[] = {
    Bind<"SKL_GETGRPCMT", "10", 4, beltro::SKL_GETGRPCMT_>(),
    Bind<"SKL_GETGRPEI", "10", 10, beltro::SKL_GETGRPEI_>(),
    Bind<"SKL_GETGRPLEV", "10", 10, beltro::SKL_GETGRPLEV_>(),
    Bind<"SKL_GETGRPPAR", "10", 10, beltro::SKL_GETGRPPAR_>(),
};

}  // namespace

std::span<const Row> NomenclatureGroupBindings() { return kRows; }

}  // namespace velta::brasko::bindings
