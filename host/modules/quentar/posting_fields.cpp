/*
 * Keeps numbered sections of field names for the current host. AddFldSectionSpr hands out a
 * section number, and LoadFldPic then fills that section from a dictionary file through Load,
 * which takes one name per line and skips empty lines and those starting with #. A file that
 * cannot be opened or has an unreadable line is noted in the transcript and gives 0.
 */
#include "posting_fields.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/quentar.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

PostingFields& Current() { return Host::Current()->postingFields(); }

// A field name: letters, digits and underscores.
bool IsFieldName(const std::string& name) {
    // all_of is true for an empty string, hence the separate test. The unsigned char keeps isalnum
    // from getting a negative value, which is undefined.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

}  // namespace

PostingFields::PostingFields(Host& host) : host_(host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<quentar::s_PrgSet_AddFldSectionSpr_, &PostingFields::AddFldSectionSpr>();
    quentar.Add<quentar::s_PrgSet_LoadFldPic_, &PostingFields::LoadFldPic>();
}

int PostingFields::AddFldSectionSpr(int, int) {
    PostingFields& self = Current();
    const int section = self.nextSection_++;
    // The lookup itself creates the empty section, which LoadFldPic requires to exist.
    self.sections_[section];
    return section;
}

int PostingFields::LoadFldPic(int section, const char* file, int, int) {
    PostingFields& self = Current();
    if (file == nullptr || self.sections_.count(section) == 0) return 0;
    return self.Load(section, file) ? 1 : 0;
}

// The file name is the system's, with backslashes: "FIN\_FNO_PRFD.PIC" is postings/FIN/_FNO_PRFD.PIC.
bool PostingFields::Load(int section, const std::string& file) {
    std::string relative = file;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path path = host_.config().resourceDir / "postings" / relative;
    std::ifstream in(path);
    if (!in) {
        host_.transcript().Note("field dictionary " + file + " cannot be read");
        return false;
    }
    // Names are gathered aside, so a bad line leaves the section's former content in place; a good
    // file replaces it.
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string name = line.substr(0, line.find('\t'));
        // Without a tab, substr returns the whole line and the sizes match, so "SUM" alone is
        // refused, while "SUM" followed by a tab gives the name "SUM".
        if (!IsFieldName(name) || name.size() == line.size()) {
            host_.transcript().Note("field dictionary " + file + ": unreadable line: " + line);
            return false;
        }
        names.push_back(name);
    }
    sections_[section] = std::move(names);
    return true;
}

}  // namespace velta::host
