/*
 * Fetches the protocol interface from the kavune library, or null when loading it fails.
 */
#include "velta/protocol.h"

#include "library_interface.h"

namespace velta::rt {

IMeroProtocol* GetProtInterface() {
    IMeroProtocol* protocol = nullptr;
    if (LoadLibraryInterface("kavune", "GetProtInterface", &protocol) != S_OK) return nullptr;
    return protocol;
}

}  // namespace velta::rt
