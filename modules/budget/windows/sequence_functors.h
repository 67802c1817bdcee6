// Functors of the budget code that algorithms apply element by element and hand back by value.
#pragma once

#include <cstdint>
#include <string>

namespace velta::budget {

// Codes as the text of an SQL "in" list ("5,12,7") with their count.
struct CodeList {
    std::string text;
    int count = 0;

    void operator()(uint16_t code) {
        if (!text.empty()) text += ',';
        text += std::to_string(code);
        ++count;
    }
};

// Appends a copy of each element to the end of the sequence.
template <class Sequence>
struct SeqAppendCopy {
    Sequence* sequence;

    void operator()(const typename Sequence::value_type& element) const { sequence->push_back(element); }
};

}  // namespace velta::budget
