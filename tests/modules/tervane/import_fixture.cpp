/*
 * Starts a host with the module under test and Molvex, seeds the codes that imports look up, and
 * offers helpers that switch annual estimates and write input files. For a module other than
 * Tervane, Configure gathers links to both libraries in a temporary folder and makes it the host's
 * module folder. TearDown deletes that folder after the base class has finished with the host.
 */
#include "import_fixture.h"

#include <unistd.h>

#include <fstream>
#include <utility>

#include "velta/abi/records.h"

namespace velta::test {

void ImportTest::SetUp() {
    Start(Module());
    ASSERT_EQ(Host().loader().Load("Molvex"), 1);
    Host().systemInfo().multiSite = 1;
    Host().systemInfo().site = 3;
    Execute(
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR, Dalpin_Lev) VALUES (3, 'S3', '11111111', 2);"
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_SRK, KshOrg_KRK, KshOrg_KVK, KshOrg_DtBeg,"
        " KshOrg_DtEnd, KshOrg_CdSte) VALUES (1, 120, '11111111', 2, '000120', '0', '2020-01-01', '1876-12-31', 3),"
        " (7, 42, '22222222', 3, '000042', '0125', '2020-01-01', '1876-12-31', 0);"
        "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd) VALUES (11, '1011010'), (12, '1011020');"
        "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES (1, 7, 11), (2, 1, 12);"
        "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_TypPar) VALUES (21, '2111', 6), (22, '2120', 4),"
        " (23, '2130', 2);"
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num) VALUES (31, '25010100'), (32, '25020300'), (33, '11010100');"
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd) VALUES (41, '11010100')");
    AllowAnnual(true);
}

void ImportTest::Configure(host::HostConfig& config) {
    // Returning here leaves linkedModules_ empty, which TearDown reads as nothing to remove.
    if (std::string(Module()) == "Tervane") return;
    // The process id keeps test processes running side by side out of each other's folders.
    linkedModules_ = std::filesystem::temp_directory_path() / ("velta-modules-" + std::to_string(getpid()));
    std::filesystem::create_directories(linkedModules_);
    for (const auto& [folder, module] : {std::pair{"test-modules", Module()}, std::pair{"modules", "Molvex"}}) {
        const std::string name = std::string(module) + ".so";
        // create_symlink throws when the name already exists, so a link left by an earlier run has
        // to go first.
        std::filesystem::remove(linkedModules_ / name);
        std::filesystem::create_symlink(BinaryDir() / folder / name, linkedModules_ / name);
    }
    config.moduleDir = linkedModules_;
}

void ImportTest::TearDown() {
    TervaneTest::TearDown();
    if (!linkedModules_.empty()) std::filesystem::remove_all(linkedModules_);
}

void ImportTest::AllowAnnual(bool allowed) {
    // Deleting before inserting leaves one row for the setting, however often a test switches it.
    Execute("DELETE FROM SteParm WHERE SteParm_Id = 'sUnoOp_DatSmR'");
    Execute(std::string("INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES ('sUnoOp_DatSmR', '") +
            (allowed ? "1" : "0") + "', 3)");
}

std::string ImportTest::WriteFile(const std::string& name, const std::vector<std::string>& lines) {
    const std::filesystem::path path = Host().config().dataRoot / name;
    // Binary mode keeps the stream from translating the CR LF line ends written below.
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
    return path.string();
}

}  // namespace velta::test
