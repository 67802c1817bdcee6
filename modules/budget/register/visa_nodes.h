// The visas of a budget structure as the budget card's visa page holds them: one node per visa with
// its holder, its mark and note on the budget, and the chain rules that decide whether the current
// user may set or clear one.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

namespace velta::budget {

// One visa as read for the page.
struct TVisaInfo {
    int32_t rcd = 0;             // BdjV_Rcd
    int32_t own = 0;             // BdjV_Own: the parent visa, 0 a highest one
    int32_t holder = 0;          // UserRole_Rcd of a role row, BdjV_URcd of a user row
    uint8_t isRole = 0;          // BdjV_URole non-zero
    uint8_t roleUsrPresent = 0;  // a role row whose role has at least one user
    uint8_t visa = 0;            // set on the budget
    std::string userNm;
    std::string userFio;
    std::string code;     // BdjV_Cd
    std::string addInfo;  // BdjV_AddInfo
    std::string note;     // BdjVM_AddInfo of the budget's mark
};

// The node the outline tree is fed from: the visa under its parent visa (0 the tree's root), shown by
// the holder's login and full name, a role by its name in both.
struct TVisaNode {
    uint64_t id = 0;
    uint64_t parent = 0;
    std::string code;
    std::string name;
    TVisaInfo info;
};

using VisaNodeMap = std::unordered_map<uint64_t, TVisaNode>;
using RoleSet = std::set<int32_t>;

// The node of a visa row read from the settings.
TVisaNode MakeVisaNode(const TVisaInfo& info, const std::string& roleName);
// A role visa whose role the user has, or the user's own visa.
bool VisaBelongsTo(const TVisaInfo& visa, int32_t user, const RoleSet& roles);
// Neither a set role visa with users above the visa nor an unset one below it: only those block a
// change of the visa either way. Each visa is judged once, so a cycle in the settings ends the walks.
bool VisaChainAllows(const VisaNodeMap& nodes, uint64_t id);

}  // namespace velta::budget
