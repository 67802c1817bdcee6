// The host modules the register works with, loaded by descriptor around a run.
#pragma once

namespace velta::dobrant {

// Loads BELTRO, NUBRAL, NORGAI and NORGAF in this order and runs `run` only when all four load;
// what was loaded is unloaded in reverse order, also after a failure.
void WithHostModules(void (*run)());

}  // namespace velta::dobrant
