/*
 * Announces the closer to the kernel, or withdraws it, on a command word. DornMain passes the same
 * static record for both commands, and its single entry leads the kernel to RunCloser.
 */
#include "closing_arena.h"

#include <cstring>

#include "closer.h"
#include "velta/error.h"
#include "velta/procs/maltorn.h"

namespace velta::gostrel {

namespace {

// RunCloser must keep the parameters of CloserEntry, since the cast to void* hides a mismatch from
// the compiler.
const ExportEntry g_arenaEntries[] = {
    {decl::mirago::kClosingEntry, reinterpret_cast<void*>(&RunCloser), kSignatureOf<decl::mirago::CloserEntry>}, {}};
ModuleExports g_arena = {0, decl::mirago::kClosingArena, nullptr};

// The entry list is set before each call, so the kernel always gets the record complete.
ModuleExports* Arena() {
    g_arena.list = g_arenaEntries;
    return &g_arena;
}

rt::ErrorCallback Reporter(int line) { return rt::ErrorReporter("_DornMain", "Gostrel", line, rt::kReportAlways); }

}  // namespace

int DornMain(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists.
    if (argc <= 1 || argv == nullptr || argv[1] == nullptr) return Reporter(__LINE__)("Error", "Gostrel\nArgC <= 0");
    if (std::strcmp(argv[1], "LinkArena") == 0) return maltorn::s_MM_RegisterArena_(Arena());
    if (std::strcmp(argv[1], "UnlinkArena") == 0) return maltorn::s_MM_UnRegisterArena_(Arena());
    return Reporter(__LINE__)("Error", "Gostrel\nНепонятный параметр");
}

}  // namespace velta::gostrel
