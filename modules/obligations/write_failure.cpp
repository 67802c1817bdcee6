/*
 * Shows a fixed error box for a failed write and passes the result through.
 */
#include "write_failure.h"

#include "velta/boxes.h"

namespace velta::obligations {

void TellNotSaved() { rt::XMessBoxStr("Ошибка", "%s", 0, 0, "Изменения не сохранены."); }

bool Saved(bool written) {
    if (!written) TellNotSaved();
    return written;
}

}  // namespace velta::obligations
