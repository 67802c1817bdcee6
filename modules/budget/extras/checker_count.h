// The count of open postings checkers, and the number each one names its budget statement with:
// "qwBdj" and a number that only grows, so no checker ever takes the name of one still open.
#pragma once

#include <string>

namespace velta::budget {

class LiveCheckers {
public:
    // A checker opens: the count goes up and the checker's statement name is "qwBdj" and its number.
    static std::string Open() {
        ++count_;
        return "qwBdj" + std::to_string(++made_);
    }
    static void Close() { --count_; }
    static int Count() { return count_; }

private:
    static inline int count_ = 0;
    static inline int made_ = 0;
};

}  // namespace velta::budget
