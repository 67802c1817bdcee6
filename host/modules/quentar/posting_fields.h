// QUENTAR's posting-template services: field sections filled from field dictionary files of the
// resources (docs/posting-fields.md).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velta::host {

class Host;

class PostingFields {
public:
    explicit PostingFields(Host& host);

    // The names of the fields loaded into a section, in file order.
    const std::vector<std::string>& Section(int section) { return sections_[section]; }

    static int AddFldSectionSpr(int kind, int reserved);
    static int LoadFldPic(int section, const char* file, int reserved1, int reserved2);

private:
    bool Load(int section, const std::string& file);

    Host& host_;
    std::map<int, std::vector<std::string>> sections_;
    int nextSection_ = 1;
};

}  // namespace velta::host
