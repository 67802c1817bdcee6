// The stop of a long run: Esc pressed and the user confirms the stop question.
#pragma once

namespace velta::obligations {

// True when the last key was Esc and the user answered yes to "stop?" (question 13314).
bool StopRequested();

}  // namespace velta::obligations
