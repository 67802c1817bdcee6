/*
 * Keeps the process's single setup object and creates the one that matches a driver kind, SQL
 * Server or Oracle, handing it the server before the caller gets S_OK.
 */
#include "setup_facade.h"

#include "setup_texts.h"
#include "sys_setup_mss.h"
#include "sys_setup_ora.h"
#include "velta/abi/utf8_cut.h"

namespace velta::penrook {

std::unique_ptr<TSysSetup>& CurrentSetup() {
    static std::unique_ptr<TSysSetup> setup;
    return setup;
}

HRESULT CreateSysSetup(const char* kind, const char* server, std::unique_ptr<TSysSetup>& setup) {
    std::string_view given = kind != nullptr ? kind : "";
    const std::string upper = UpperCased(given.substr(0, Utf8FitBytes(given, 23)));
    if (upper == "MERO.ORA") {
        setup = std::make_unique<TSysSetupOra>();
    } else if (upper == "MERO.MSS") {
        setup = std::make_unique<TSysSetupMss>();
    } else {
        // The caller's pointer is untouched here; a null kind also ends up here, as an empty name.
        return E_NOINTERFACE;
    }
    setup->SetServer(server);
    return S_OK;
}

}  // namespace velta::penrook
