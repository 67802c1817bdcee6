// The register's command states as plain rules over what the window knows, and their application
// to the menus.
#pragma once

#include <cstdint>

namespace velta::dobrant {

enum Command : int {
    kUnpost = 275,
    kPost = 281,
    kGroupOperation = 290,
    kDocumentLinks = 300,
    kEditPostings = 318,
    kAlwaysDisabled = 358,
    kShowFlows = 376,
    kShowPostings = 377,
    kChangeOfSite = 994,
    kFirstDocumentCommand = 1904,
    kLastDocumentCommand = 1906,
};

struct CommandInputs {
    bool siteRestricted;    // multi-site mode with no site chosen, or the site flagged
    bool flowsGridCurrent;  // else another grid (the postings) has the focus
    bool postingsGridCurrent;
    bool hasRow;
    bool hasMarks;         // mark set 501 is not empty
    uint8_t postingMark;   // FL_MB: 0 nothing to unpost, 2 nothing to post
    bool closed;           // the row's flow is a closed operation
    bool beforeFirstOpen;  // dated before the first open period
    bool documentGroup;    // the register shows bank documents or legal commitments, not flows
};

struct CommandStates {
    bool editPostings;  // 318 and 60467
    bool groupOperation;
    bool documentCommands;  // 1904 to 1906
    bool post;
    bool unpost;
};

CommandStates CommandStatesOf(const CommandInputs& in);

// Flag 1 of the flow's type closes it, except a receipt of template 6.
bool FlowClosed(uint8_t type, uint8_t templateCode, uint8_t side);

// Multi-site mode with no site chosen, or with the site's flag set.
bool SiteRestricted();

void ApplyCommandStates(const CommandStates& states);

}  // namespace velta::dobrant
