// The operations the fault runs try (fault_runs_test.cpp): each is a scenario of the operations folder,
// run on data its setup scenarios made. An operation is one row: name it, say what makes its data, which
// files it reads, what it changes and what it says when it succeeded.
#pragma once

#include <vector>

namespace velta::faults {

struct Operation {
    const char* name;                 // operations/<name>.scn, with the line "# the operation"
    std::vector<const char*> setup;   // operations/ scenarios that make its data, in order
    std::vector<const char*> inputs;  // operations/ files the run reads, beside it
    const char* settings;             // configuration lines beyond the folders
    std::vector<const char*> state;   // queries of the rows it changes, in both files
    // True when the first column of every state row names the unit of work (a register day of a
    // closing) that the run does wholly or not at all; else the run is one unit.
    bool byUnit;
    std::vector<const char*> outputs;  // files it writes, under the run's folder
    const char* success;               // what its transcript says when it succeeded ("" nothing)
};

extern const std::vector<Operation> kFaultOperations;

}  // namespace velta::faults
