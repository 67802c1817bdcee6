/*
 * Holds the process's single working state, built on first use.
 */
#include "working_state.h"

namespace velta::penrook {

WorkingState& State() {
    static WorkingState state;
    return state;
}

}  // namespace velta::penrook
