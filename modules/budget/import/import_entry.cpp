#include "import_entry.h"

namespace velta::budget {

// Nothing is imported yet: every data set answers 0, as a refused one does.
uint16_t s_ImportDataSet_Bdj_(int32_t, int32_t, void*, int32_t) { return 0; }

}  // namespace velta::budget
