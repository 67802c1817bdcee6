// The document callback of the legal-commitment editor: what each phase of the document service
// does with the commitment of the run.
#pragma once

#include <cstdint>

namespace velta::savrel {

// 1 to go on, 0 to refuse.
int UobDocCallback(int phase, uint32_t record);
// The editor's commitment becomes a further new copy: a number of its own, its lines unstored.
void StartFurtherCopy();

}  // namespace velta::savrel
