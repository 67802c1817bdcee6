// The host's system table as the library's tests give it: boxes are recorded and questions
// answered from a queue; file versions and the registry are the host's. The test executable exports it under the
// name the library looks for.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace velta::penrook {

struct RecordedBox {
    std::string caption;
    std::string text;
    uint32_t flags = 0;
    bool operator==(const RecordedBox&) const = default;
    friend void PrintTo(const RecordedBox& box, std::ostream* out) {
        *out << "{" << box.caption << ", \"" << box.text << "\", " << box.flags << "}";
    }
};

std::vector<RecordedBox>& RecordedBoxes();
// The answers of the next boxes (6 Yes, 7 No); 1 when the queue is empty.
std::deque<int>& BoxAnswers();

}  // namespace velta::penrook
