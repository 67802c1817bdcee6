// The exported modal selection of a legal commitment, on the form "FIN\wRubRecD".
#pragma once

#include <cstdint>

namespace velta::ardelin {

int32_t f_RubRecSel_(int32_t* record);

}  // namespace velta::ardelin
