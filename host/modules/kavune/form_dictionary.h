// KAVUNE's form dictionary: user texts of the modules, Russian keys with their Ukrainian
// translations, applied when the user-interface language is Ukrainian.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "velta/abi/procs/kavune.h"

namespace velta::host {

class Host;

class FormDictionary {
public:
    FormDictionary(Host& host, const std::filesystem::path& file);

    // The translation of a text, or the text itself.
    const std::string& Translate(const std::string& text) const;

    static int GetDfmDict(const char* text, char* output, size_t size);

private:
    Host& host_;
    std::map<std::string, std::string> translations_;
};

}  // namespace velta::host
