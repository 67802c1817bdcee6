// A named SQL statement as a module keeps it: its name and its one text for both server types.
#pragma once

#include <cstddef>
#include <string_view>

namespace velta::obligations {

struct Statement {
    const char* name;
    const char* text;
};

// One line of a module's statement file as the build compiles it in.
struct StoredText {
    std::string_view name;
    const char* text;
    const char* oracle;  // null when the Oracle text is the same
};

// The statement of that name among the module's texts; a name they lack stops the build.
template <size_t N>
consteval Statement Named(const StoredText (&texts)[N], const char* name) {
    for (const StoredText& stored : texts)
        if (stored.name == name) return {name, stored.text};
    throw "the module's statement file has no statement of this name";
}

// The statement run under `name` whose text the corpus keeps under `corpusName`: the corpus keeps the
// forms that share a name apart.
template <size_t N>
consteval Statement Under(const StoredText (&texts)[N], const char* name, const char* corpusName) {
    return {name, Named(texts, corpusName).text};
}

// The statement of that name in its Oracle text.
template <size_t N>
consteval Statement NamedOracle(const StoredText (&texts)[N], const char* name) {
    for (const StoredText& stored : texts)
        if (stored.name == name) return {name, stored.oracle != nullptr ? stored.oracle : stored.text};
    throw "the module's statement file has no statement of this name";
}

}  // namespace velta::obligations
