// Tervane and Molvex loaded over a small network for the imports: site 3 (net code 120) in
// multi-site mode with annual estimates allowed; the receiving organisation 7 (net code 42) linked
// to the KPKV 1011010; KEKV 2111 (detailed and short), 2120 (detailed only), 2130 (short only);
// the revenue codes 25010100, 25020300 and 11010100 (KshKDB) and 11010100 (TUVELO, 41). Import files are
// written in the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "system/system_layer.h"
#include "tembarok/universal_import.h"
#include "tervane_fixture.h"

namespace velta::test {

class ImportTest : public TervaneTest {
protected:
    void SetUp() override;
    // The module the tests run: Tervane itself, or the routines' test module.
    virtual const char* Module() const { return "Tervane"; }
    // The routines' test module loads beside Molvex from a folder of links to both.
    void Configure(host::HostConfig& config) override;
    void TearDown() override;

    host::UniversalImport& Import() { return Host().universalImport(); }
    void Execute(const std::string& sql) { Database().Execute(sql); }
    void AllowAnnual(bool allowed);
    // Writes the lines as a file of the data folder and answers its path.
    std::string WriteFile(const std::string& name, const std::vector<std::string>& lines);

private:
    std::filesystem::path linkedModules_;
};

}  // namespace velta::test
