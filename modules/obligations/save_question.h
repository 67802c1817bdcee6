// The save question of the editing windows that keep a modified flag.
#pragma once

namespace velta::obligations {

// The question "Сохранить внесенные изменения?", asked only when something is modified: true on a yes.
bool SaveWanted(bool modified);

// True when nothing is modified, the user declines to save, or the save passed; false only when the
// user wanted the changes saved and the save failed, so the caller stops there.
bool SavedWhenWanted(bool modified, bool (*save)());

}  // namespace velta::obligations
