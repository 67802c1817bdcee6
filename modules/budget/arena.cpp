// The exports block of the module record doubles as the arena record. Its list is stored before each
// arena call, so the kernel always gets the block complete.
#include "arena.h"

#include <cstring>

#include "budget/exports.h"
#include "import_entry.h"
#include "velta/error.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"

namespace velta::budget {

namespace {

const ExportEntry g_arenaEntries[] = {ExportOf<decl::quilmar::s_ImportDataSet_>(s_ImportDataSet_Bdj_), {}};

ModuleExports* ArenaRecord() {
    rt::g_moduleRecord.exports.list = g_arenaEntries;
    return &rt::g_moduleRecord.exports;
}

// The reports name the module as their source file.
rt::ErrorCallback Reporter(int line) { return rt::ErrorReporter("_DornMain", "Quilmar", line, rt::kReportAlways); }

}  // namespace

int DornMain(int argc, char** argv) {
    if (argc <= 1 || argv == nullptr || argv[1] == nullptr) {
        Reporter(__LINE__)("Error", "Quilmar\nArgC <= 0");
        return 0;
    }
    if (std::strcmp(argv[1], "LinkArena") == 0) {
        maltorn::s_MM_RegisterArena_(ArenaRecord());
        rt::XEnvLink();
        return rt::EnvLinkCount();
    }
    if (std::strcmp(argv[1], "UnlinkArena") == 0) {
        rt::XEnvUnlink();
        return maltorn::s_MM_UnRegisterArena_(ArenaRecord());
    }
    return Reporter(__LINE__)("Error", "Quilmar\nНеопределенный параметр pArgV[ 1 ]=%s", argv[1]);
}

}  // namespace velta::budget
