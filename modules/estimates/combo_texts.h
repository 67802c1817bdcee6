// The statement texts of the classification lists and code lookups, assembled from the caller's
// choices and the server type (1 Microsoft SQL Server, 2 Oracle); an empty text for any other
// server or for a field name that is not a plain identifier.
#pragma once

#include <cstdint>
#include <string>

namespace velta::estimates {

enum ServerType : int { kServerMsSql = 1, kServerOracle = 2 };

struct KpkListChoice {
    bool withAll;           // the "all" row first
    bool withOrganisation;  // only the organisation :prmRcdOrg
    bool withEdits;         // also the codes of pending organisation edits
};

// KEKV flags of a combo block: the low two bits name the PayEK_TypPar bit a KEKV must have; bits 2
// and 4 widen the list.
uint8_t KekvTypeBit(uint8_t flags);

std::string KpkListText(int server, KpkListChoice choice);
std::string ImportKpkListText(int server);
std::string KpkLookupText(int server, const char* codeField, const char* nameField);
std::string KekvListText(int server, uint8_t flags);
std::string KekvLookupText(int server, const char* codeField, const char* nameField, uint8_t flags);
std::string KdbListText(int server);
std::string KdbLookupText(int server, const char* codeField, const char* nameField);

}  // namespace velta::estimates
