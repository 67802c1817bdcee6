/*
 * Asks LoadLibraryInterface for brisel's attach interface and passes its status back unchanged.
 */
#include "velta/attach.h"

#include "library_interface.h"

namespace velta::rt {

HRESULT LoadAttachInterface(IMeroAttach** global) {
    return LoadLibraryInterface("brisel", "GetAttachInterface", global);
}

}  // namespace velta::rt
