// A catalogue in a directory of its own, removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "storage/catalogue.h"

namespace velta::storage::testing {

class TempCatalogueTest : public ::testing::Test {
protected:
    TempCatalogueTest();
    ~TempCatalogueTest() override;

    CatalogueConfig Config(uint32_t station = 1, uint32_t firm = 0) const;
    // The test's catalogue, made on first use (tests that fork make theirs after the fork).
    Catalogue& catalogue();

    std::filesystem::path root_;

private:
    std::unique_ptr<Catalogue> catalogue_;
};

}  // namespace velta::storage::testing
