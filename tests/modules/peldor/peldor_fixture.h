// A host with PELDOR, its tables and nothing loaded: the posting contract called as modules call it.
#pragma once

#include <string>
#include <vector>

#include "host_fixture.h"
#include "peldor/postings.h"
#include "storage/catalogue.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"

namespace velta::test {

class PeldorTest : public HostTest {
protected:
    // PELDOR keeps its states and postings in the host's tables.
    void SetUp() override {
        StartHost();
        storage::CreateSchemaTables(Host().tables().Catalogue().WorkConnection(),
                                    Host().config().resourceDir / "schema");
    }

    host::Postings& Postings() { return Host().postings(); }
    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
};

// A sum field with its own storage, 2 decimals.
struct SumField {
    explicit SumField(const char* name, int64_t initial = 0) : value(initial) {
        field = DataField(name, &value, kTypeSum, 8, 2);
    }
    int64_t value;
    MeroFD field;
};

}  // namespace velta::test
