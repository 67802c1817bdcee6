// A write the user started that the database refused: the table service and the host's modules
// only note it in the host's transcript, so the window tells the user itself.
#pragma once

namespace velta::obligations {

// The platform's "Изменения не сохранены." under "Ошибка".
void TellNotSaved();

// `written` as it is, after telling the user when it is false.
bool Saved(bool written);

}  // namespace velta::obligations
