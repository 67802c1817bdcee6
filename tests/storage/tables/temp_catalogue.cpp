/*
 * Gives a test its own temporary directory and a catalogue inside it, opened on first use, and
 * removes the directory when the test ends.
 */
#include "temp_catalogue.h"

#include <stdlib.h>

#include <string>

namespace velta::storage::testing {

TempCatalogueTest::TempCatalogueTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velta-storage-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    root_ = pattern;
}

TempCatalogueTest::~TempCatalogueTest() {
    // Closed first, so that its files are not in use while the directory goes.
    catalogue_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

CatalogueConfig TempCatalogueTest::Config(uint32_t station, uint32_t firm) const {
    CatalogueConfig config;
    config.server = root_ / "srv";
    config.local = root_ / "loc";
    config.system = root_ / "sys";
    config.station = station;
    config.firm = firm;
    return config;
}

Catalogue& TempCatalogueTest::catalogue() {
    if (!catalogue_) catalogue_ = std::make_unique<Catalogue>(Config());
    return *catalogue_;
}

}  // namespace velta::storage::testing
