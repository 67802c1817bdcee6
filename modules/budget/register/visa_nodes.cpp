/*
 * Builds visa nodes and decides from the parent links whether one visa may change. VisaChainAllows
 * needs the complete node map, since it walks up through the parents and then down through all
 * descendants of the visa. An id that is not in the map is refused.
 */
#include "visa_nodes.h"

#include <deque>

namespace velta::budget {

namespace {

bool BlocksAbove(const TVisaInfo& visa) { return visa.roleUsrPresent == 1 && visa.visa == 1; }
bool BlocksBelow(const TVisaInfo& visa) { return visa.roleUsrPresent == 1 && visa.visa == 0; }

bool AncestorBlocks(const VisaNodeMap& nodes, const TVisaNode& node) {
    std::set<uint64_t> seen{node.id};
    // A parent number that has no node ends the climb, as does one already seen.
    for (auto parent = nodes.find(node.parent); parent != nodes.end() && seen.insert(parent->first).second;
         parent = nodes.find(parent->second.parent))
        if (BlocksAbove(parent->second.info)) return true;
    return false;
}

bool DescendantBlocks(const VisaNodeMap& nodes, uint64_t id) {
    std::set<uint64_t> seen{id};
    std::deque<uint64_t> pending{id};
    // The map has no list of children, so each pending visa costs a scan of all nodes. For a chain
    // 1 > 2 > 3 of role visas with users, an unset 3 blocks 2, and a set 1 blocks both 2 and 3.
    for (; !pending.empty(); pending.pop_front())
        for (const auto& [childId, child] : nodes) {
            if (child.parent != pending.front() || !seen.insert(childId).second) continue;
            if (BlocksBelow(child.info)) return true;
            pending.push_back(childId);
        }
    return false;
}

}  // namespace

TVisaNode MakeVisaNode(const TVisaInfo& info, const std::string& roleName) {
    TVisaNode node;
    node.id = static_cast<uint32_t>(info.rcd);
    node.parent = static_cast<uint32_t>(info.own);
    node.code = info.isRole != 0 ? roleName : info.userNm;
    node.name = info.isRole != 0 ? roleName : info.userFio;
    node.info = info;
    return node;
}

bool VisaBelongsTo(const TVisaInfo& visa, int32_t user, const RoleSet& roles) {
    return visa.isRole != 0 ? roles.contains(visa.holder) : visa.holder == user;
}

bool VisaChainAllows(const VisaNodeMap& nodes, uint64_t id) {
    const auto node = nodes.find(id);
    return node != nodes.end() && !AncestorBlocks(nodes, node->second) && !DescendantBlocks(nodes, id);
}

}  // namespace velta::budget
