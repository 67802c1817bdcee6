// The connect-parameter lists of the platform's database interface, as the connection fills them.
#pragma once

#include <string>

namespace velta::penrook {

// The longest key=value entry AddConnectParamEntry takes.
inline constexpr size_t kMaxParamEntry = 519;

// The list of a catalogue: its data path with every "\" an "_".
std::string ListNameOf(const std::string& dataPath);

// Sets the key to the text as a typed text value; 1.
int AddConnectParam(const std::string& list, const std::string& key, const std::string& text);
// Splits the entry at its first "=" into key and value and adds them: 1; -1 (nothing added) when
// the entry holds no "=" or is longer than kMaxParamEntry.
int AddConnectParamEntry(const std::string& list, const std::string& entry);

// The ODBC connection the platform keeps for the catalogue of the data path (its list's "HDBC");
// null when the catalogue is not connected.
void* CatalogueConnection(const std::string& dataPath);

}  // namespace velta::penrook
