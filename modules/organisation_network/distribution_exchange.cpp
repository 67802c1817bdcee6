#include "distribution_exchange.h"

#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/proc.h"

namespace velta::network {

namespace {

constexpr int32_t kSpecialFundCode = 2;

bool LeavesTheFolder(const std::string& account) {
    return account.find_first_of("/\\") != std::string::npos || account.find("..") != std::string::npos;
}

}  // namespace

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
    kind.fond = static_cast<int8_t>(fundCode == kSpecialFundCode ? 1 : 0);
    kind.bjt = static_cast<int8_t>(kpk == 0 ? 2 : 1);
    kind.type = static_cast<int8_t>(s1 != 0 ? 1 : (s2 != 0 ? 2 : 0));
    return kind;
}

}  // namespace velta::network
