// A module's main procedure, which the host finds by name and runs with (0, null) to start the
// module's task; a module that has a task defines it, and its answer ends the task.
#pragma once

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" __attribute__((visibility("default"))) int _DornMain(int argc, char** argv);

namespace velta {

using MainProcedure = decltype(&_DornMain);

}  // namespace velta
