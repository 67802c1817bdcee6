#include "statements.h"

#include <string_view>

namespace velta::savrel::sql {

namespace {

struct StoredText {
    std::string_view name;
    const char* text;
};

// resources/sql/Savrel.tsv, compiled in at build time.
constexpr StoredText kTexts[] = {
#include "Savrel_statements.inc"
};

// The statement of that name in Savrel.tsv; a name the file lacks stops the build here.
consteval Statement Named(const char* name) {
    for (const StoredText& stored : kTexts)
        if (stored.name == name) return {name, stored.text};
    throw "resources/sql/Savrel.tsv has no statement of this name";
}

}  // namespace

const Statement kRegisterNumber = Named("RubD2SQL");
const Statement kKekvLines = Named("RubKEKVSQL");
const Statement kKekvGroup = Named("qw");

const Statement* const kAll[] = {&kRegisterNumber, &kKekvLines, &kKekvGroup, nullptr};

}  // namespace velta::savrel::sql
