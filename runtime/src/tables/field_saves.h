// The field saves' part of the exit check.
#pragma once

namespace velta::rt {

// Reports every field save left, frees the copies and empties the stores; false when any was left.
bool CheckFieldSaves(const char* text);

}  // namespace velta::rt
