// The universal import's hooks of estimates (database 114) and estimate changes (database 118):
// each reads the import's published file to its end, checks every record and writes the estimate
// headers and rows, or the change certificates and rows, that the good records make.
#pragma once

#include <cstdint>
#include <string>

namespace velta::estimates {

// (script of the layout or null, the caller's count of imported records, mode: 0 append, else
// replace) -> 1 when the loop ran or was broken off, 0 when the user declined the replace question.
int32_t ImportEstimates(void* script, int32_t* count, uint8_t mode);
int32_t ImportChanges(void* script, int32_t* count, uint8_t mode);

// The text that marks the headers of one estimate import, from the workstation's UTC clock.
std::string ImportStamp();

}  // namespace velta::estimates
