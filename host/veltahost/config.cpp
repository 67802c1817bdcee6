/*
 * Turns configuration text into HostConfig fields, line by line: a comment is cut off, the rest is
 * split at its first equals sign, and the key picks the field and the parser for its value. The
 * file reader only opens the stream and supplies the base folder, so both entry points accept the
 * same text. Reading stops at the first line that cannot be used, and fields set by earlier lines
 * keep their new values.
 */
#include "config.h"

#include <charconv>
#include <fstream>

#include "text_file.h"

namespace velta::host {

namespace {

// The carriage return is trimmed too, so CRLF line ends do no harm. Text of blanks alone gives an
// empty string.
std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    size_t end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars stops at the first character it cannot use, so the end check is what refuses 12x;
    // an empty value or one too large for T fails by its error code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFlag(const std::string& text, bool& out) {
    if (text == "1" || text == "yes" || text == "true") return out = true, true;
    if (text == "0" || text == "no" || text == "false") return out = false, true;
    return false;
}

bool Apply(const std::string& key, const std::string& value, const std::filesystem::path& base, HostConfig& config) {
    // An absolute value replaces base altogether, as operator/ does for absolute paths.
    if (key == "data_root") return config.dataRoot = base / value, true;
    if (key == "module_dir") return config.moduleDir = base / value, true;
    if (key == "platform_dir") return config.platformDir = base / value, true;
    if (key == "firm") return ParseNumber(value, config.firm);
    if (key == "user") return ParseNumber(value, config.user);
    if (key == "site") return ParseNumber(value, config.site);
    if (key == "station") return ParseNumber(value, config.station);
    if (key == "multi_site") return ParseNumber(value, config.multiSite);
    // A number other than 1 or 2 fails the line just as an unknown key does.
    if (key == "language") return ParseNumber(value, config.language) && (config.language == 1 || config.language == 2);
    if (key == "country_version") return ParseNumber(value, config.countryVersion);
    if (key == "earlier_country_version") return ParseNumber(value, config.earlierCountryVersion);
    if (key == "bank_search") return ParseNumber(value, config.bankSearch);
    if (key == "bank_code_search") return ParseNumber(value, config.bankCodeSearch);
    if (key == "dictionary_language") return ParseNumber(value, config.dictionaryLanguage);
    if (key == "debug") return ParseFlag(value, config.debug);
    if (key == "developer") return ParseFlag(value, config.developer);
    return false;
}

}  // namespace

bool ParseConfig(std::istream& in, const std::string& name, const std::filesystem::path& base, HostConfig& config,
                 std::string& error) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a # find gives npos and substr keeps the whole line. A value therefore cannot
        // contain #, while a second = stays part of it.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos ||
            !Apply(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), base, config)) {
            error = name + ":" + std::to_string(number) + ": not understood: " + line;
            return false;
        }
    }
    return true;
}

bool ReadConfig(const std::filesystem::path& file, HostConfig& config, std::string& error) {
    std::ifstream in;
    if (!OpenTextFile(file, "configuration", in, error)) return false;
    // Relative paths in the file are relative to the file's folder.
    return ParseConfig(in, file.string(), std::filesystem::absolute(file).parent_path(), config, error);
}

}  // namespace velta::host
