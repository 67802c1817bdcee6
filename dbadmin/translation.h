// The switch of the library's texts to Ukrainian, with a timer that translates the standard
// captions of the process's dialogs.
#pragma once

namespace velta::penrook {

// The library's texts become Ukrainian; the timer of 100 ms starts at the first call only.
void SwitchToUkrainian();
// One pass over the child windows of the process's top-level windows (what each tick runs).
void TranslateWindows();

}  // namespace velta::penrook
