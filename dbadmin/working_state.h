// The library's working state: one per process, read and written by the exports, kept between
// calls. The exports must not overlap (an installation program calls them one at a time).
#pragma once

#include <set>
#include <string>

namespace velta::penrook {

struct WorkingState {
    std::string dsnFilePath;  // the root DSN file
    std::string dataPath;     // the catalogue's data path, which names its connect-parameter list
    std::string platformDir;  // holds the platform libraries and DORN.INI
    std::string storeFolder;
    std::string loadFolder;
    std::string dbaUser;
    std::string dbaPassword;
    std::string dialogCaption;     // the next progress dialog's
    std::string storeTableFilter;  // the one table a store copies; empty: every table
    std::string loadFileFilter;    // the one table file a load copies; empty: every file
    // The catalogues connected so far, by DSN file and list: a call naming another connects that one.
    std::set<std::string> connectedCatalogues;
    bool oracleKind = false;
    bool collateRussian = false;
    bool russianTexts = true;  // the library's own texts are Russian until the switch to Ukrainian
};

WorkingState& State();

// The longest path the working state keeps, as the paths' buffers hold 260 characters.
inline constexpr size_t kMaxPath = 259;

}  // namespace velta::penrook
