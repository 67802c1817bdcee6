/*
 * Gives the export list a function that keeps no state.
 */
#include "pending_procedures.h"

namespace velta::savrel {

TableDescr* f_GetCurUrAnlDataset_() { return nullptr; }

}  // namespace velta::savrel
