// The arena "ArenaMirago" with its one entry, bound to the kernel and released by the words of
// `_DornMain`.
#pragma once

namespace velta::gostrel {

// argv[1] is "LinkArena" or "UnlinkArena"; any other word, or none, is reported.
int DornMain(int argc, char** argv);

}  // namespace velta::gostrel
