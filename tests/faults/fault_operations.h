// The operations the fault runs try (fault_runs_test.cpp): each is a scenario of the operations folder,
// run on data its setup scenarios made. An operation is one row: name it, say what makes its data, which
// files it reads, what it changes and what it says when it succeeded.
#pragma once

#include <vector>

namespace velta::faults {

struct Operation {
    const char* name;                  // operations/<name>.scn, with the line "# the operation"
    std::vector<const char*> setup;    // operations/ scenarios that make its data, in order
    std::vector<const char*> inputs;   // operations/ files the run reads, beside it
    const char* settings;              // configuration lines beyond the folders
    std::vector<const char*> state;    // queries of the rows it changes
    std::vector<const char*> outputs;  // files it writes, under the run's folder
    const char* success;               // what its transcript says when it succeeded ("" nothing)
};

extern const std::vector<Operation> kFaultOperations;

}  // namespace velta::faults
