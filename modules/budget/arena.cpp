// The exports block of the module record doubles as the arena record. Its list is stored before each
// arena call, so the kernel always gets the block complete.
#include "arena.h"

#include <cstring>

#include "exports.h"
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

}  // namespace

int DornMain(int argc, char** argv) {
    if (argc <= 1 || argv == nullptr || argv[1] == nullptr) {
        VELTA_REPORT("_DornMain", rt::kReportAlways)("Error", "Quilmar\nArgC <= 0");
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
    return VELTA_REPORT("_DornMain", rt::kReportAlways)("Error", "Quilmar\nНеопределенный параметр pArgV[ 1 ]=%s",
                                                        argv[1]);
}

}  // namespace velta::budget
