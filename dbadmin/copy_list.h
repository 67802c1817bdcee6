// The copy list "dorncpy.ini" of the server's root folder: which program files a temporary station
// takes from the root. Section WMERO names files of <root>/WMERO/BIN for <station>/WMERO/BIN;
// every other section names files of its FROM folder (below the root) for its TO folder (below
// the station). A value that is absolute or climbs with ".." copies nothing.
#pragma once

#include <string>

namespace velta::penrook {

inline constexpr int kCopyListMissing = 3;
inline constexpr int kCopyListEmpty = 5;

// 0 done, kCopyListMissing, kCopyListEmpty; each file not copied has its box.
int CopyListedFiles(const std::string& root, const std::string& station);
// Copies `source` over `destination` unless the destination's last write is within 1000 units of
// 100 ns of the source's; the copy keeps the source's time. False when it failed.
bool CopyIfChanged(const std::string& source, const std::string& destination);

}  // namespace velta::penrook
