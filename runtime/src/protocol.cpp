#include "velta/protocol.h"

#include "system_access.h"

namespace velta::rt {

IMeroProtocol* GetProtInterface() {
    const SystemApi* sys = Sys();
    void* image = sys ? sys->GetModuleHandle("kavune") : nullptr;
    auto get = image ? reinterpret_cast<GetProtInterfaceFn>(sys->GetProcAddress(image, "GetProtInterface")) : nullptr;
    IMeroProtocol* protocol = nullptr;
    if (get == nullptr || get(&protocol) != 0) return nullptr;
    return protocol;
}

}  // namespace velta::rt
