/*
 * Loads a tab-separated file of texts and translations into a map at construction and answers
 * lookups from it, to host code through Translate and to modules through the registered
 * GetDfmDict. Directives are compared while loading, so a lookup needs no check of its own. A text
 * without an accepted entry comes back unchanged.
 */
#include "form_dictionary.h"

#include <fstream>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "values/text.h"

namespace velta::host {

namespace {

// The directives of a format in order ("%9.2D", "%s", ...); "%%" is text, not a directive.
std::vector<std::string> Directives(const std::string& format) {
    std::vector<std::string> directives;
    for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at)) {
        size_t end = at + 1;
        // Steps over flags, width, precision and size letters to the conversion letter: in "%9.2D"
        // it stops at D, and the whole directive is kept.
        while (end < format.size() &&
               std::string_view("-+ #0'`123456789.*hlzjt").find(format[end]) != std::string_view::npos)
            ++end;
        // "%fs" counts as one directive; without this step it would be cut to "%f" and the two
        // would compare equal.
        if (end < format.size() && format[end] == 'f' && end + 1 < format.size() && format[end + 1] == 's') ++end;
        if (end < format.size() && format[end] != '%') directives.push_back(format.substr(at, end + 1 - at));
        at = end + 1;
    }
    return directives;
}

}  // namespace

// Lines "key<TAB>translation"; '#' starts a comment line. A translation whose directives differ
// from its key's would read the caller's arguments wrongly: it is rejected and noted.
FormDictionary::FormDictionary(Host& host, const std::filesystem::path& file) : host_(host) {
    std::ifstream in(file);
    if (!in) host.transcript().Note("form dictionary " + file.string() + " cannot be read");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            host.transcript().Note("form dictionary: no translation: " + line);
            continue;
        }
        std::string key = line.substr(0, tab);
        std::string translation = line.substr(tab + 1);
        if (Directives(key) != Directives(translation)) {
            host.transcript().Note("form dictionary: directives differ, rejected: " + key);
            continue;
        }
        // A key that appears twice keeps its last accepted translation.
        translations_[std::move(key)] = std::move(translation);
    }
    host.linker().HostModule("KAVUNE").Add<decl::kavune::s_GetDfmDict_, &FormDictionary::GetDfmDict>();
}

// The result refers either to the caller's own string or to the map, so the text passed in must
// outlive its use.
const std::string& FormDictionary::Translate(const std::string& text) const {
    if (host_.systemInfo().language != kLanguageUkrainian) return text;
    auto it = translations_.find(text);
    return it == translations_.end() ? text : it->second;
}

// Answers 0 just when there is no buffer to fill; an untranslated text is copied as it is and
// still answers 1.
int FormDictionary::GetDfmDict(const char* text, char* output, size_t size) {
    if (output == nullptr || size == 0) return 0;
    const std::string source = text ? text : "";
    values::CopyToBuffer(output, size, Host::Current()->formDictionary().Translate(source));
    return 1;
}

}  // namespace velta::host
