// The journal a new payment document goes to.
#pragma once

#include <cstdint>

namespace velta::brasko {

// The preferred journal when it is one of the organisation's journals of the business process and
// document code, otherwise the first journal of that kind; 0 when the organisation has none.
int16_t FindBnkJournal(uint8_t process, int16_t docCode, int16_t organisation, int16_t preferred);

}  // namespace velta::brasko
