// The wait indicator of a long step, with the caller's text or the plain "wait" of the language.
#pragma once

namespace velta::budget {

// Shows the indicator with the text in the user-interface language; with no text, "Очікуйте" in
// Ukrainian and "Ожидайте" otherwise. The caller closes it (FinishCoffee).
void WaitMsgStart(const char* text);

}  // namespace velta::budget
