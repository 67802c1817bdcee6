// The count of open postings checkers: each checker names its budget statement with the count at
// its opening, so two open checkers never share a statement name.
#pragma once

#include <string>

namespace velta::budget {

class LiveCheckers {
public:
    // A checker opens: the count goes up and the checker's statement name is "qwBdj" and the count.
    static std::string Open() { return "qwBdj" + std::to_string(++count_); }
    static void Close() { --count_; }
    static int Count() { return count_; }

private:
    static inline int count_ = 0;
};

}  // namespace velta::budget
