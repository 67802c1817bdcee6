/*
 * Separates deciding from doing: CommandStatesOf computes the states from its inputs alone, and
 * ApplyCommandStates writes them to the menus. FlowClosed and SiteRestricted work out two of the
 * facts that CommandInputs has fields for.
 */
#include "command_states.h"

#include "velta/abi/procs/kavune.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"

namespace velta::dobrant {

namespace {

namespace kavune = decl::kavune;

constexpr int kFormMenu = 0;
constexpr int kPostingsMenu = 1441;
constexpr int kDocumentsMenu = 1442;
constexpr int kPagesMenu = 1455;
constexpr uint8_t kClosedFlag = 1;
constexpr uint8_t kReceiptTemplate = 6;
constexpr uint8_t kNothingToUnpost = 0;
constexpr uint8_t kNothingToPost = 2;

}  // namespace

bool FlowClosed(uint8_t type, uint8_t templateCode, uint8_t side) {
    // Flags are numbered from 1, so flag 1 is the mask 1: type 5 is flagged, type 4 is not.
    const bool flagged = (type & (1U << (kClosedFlag - 1))) != 0;
    return flagged && !(templateCode == kReceiptTemplate && side == 0);
}

bool SiteRestricted() { return rt::XSiteGrantsNoRights(); }

CommandStates CommandStatesOf(const CommandInputs& in) {
    // Everything starts disabled, so each early return below leaves the commands not yet decided
    // switched off.
    CommandStates states{};
    states.editPostings = in.postingsGridCurrent;
    if (!in.flowsGridCurrent) return states;
    states.groupOperation = !in.siteRestricted && in.hasRow && in.hasMarks;
    states.documentCommands = in.hasRow;
    // Posting acts on flows only: the marks of a document group stay for the group operation.
    if (!in.hasRow || in.beforeFirstOpen || in.documentGroup) return states;
    // Mark 0 allows posting only, mark 2 unposting only, and a value such as 1 allows both.
    states.post = !in.siteRestricted && in.postingMark != kNothingToPost && !in.closed;
    states.unpost = !in.siteRestricted && in.postingMark != kNothingToUnpost && !in.closed;
    return states;
}

void ApplyCommandStates(const CommandStates& states) {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    auto enable = [](int menu, int item, bool enabled) {
        // The menu flag means disabled, hence the inverted value.
        s_Mnu_ItemFlag_(menu, item, kavune::kMenuDisabled, enabled ? 0 : 1);
    };
    enable(kPostingsMenu, kEditPostings, states.editPostings);
    enable(kPostingsMenu, kEventDeleteRequest, states.editPostings);
    enable(kFormMenu, kAlwaysDisabled, false);
    enable(kFormMenu, kGroupOperation, states.groupOperation);
    for (int item = kFirstDocumentCommand; item <= kLastDocumentCommand; ++item)
        enable(kDocumentsMenu, item, states.documentCommands);
    enable(kFormMenu, kPost, states.post);
    enable(kFormMenu, kUnpost, states.unpost);
    // The page marks are set to the flows page whatever the states hold.
    s_Mnu_ItemFlag_(kPagesMenu, kShowFlows, kavune::kMenuChecked, 1);
    s_Mnu_ItemFlag_(kPagesMenu, kShowPostings, kavune::kMenuChecked, 0);
}

}  // namespace velta::dobrant
