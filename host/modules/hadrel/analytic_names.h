// HADREL's names of analytic cards: a debtor's or creditor's card read from XANL, its kind the card
// file, by record or by code.
#pragma once

namespace velta::host {

class Host;

void RegisterAnalyticNames(Host& host);

}  // namespace velta::host
