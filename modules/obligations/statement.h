// A named SQL statement as a module keeps it: its name and its one text for both server types.
#pragma once

namespace velta::obligations {

struct Statement {
    const char* name;
    const char* text;
};

}  // namespace velta::obligations
