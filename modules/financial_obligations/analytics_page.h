// The analytics distribution of the obligation being edited: the organisation's card switch, the
// load of the distribution with its paid sums, and its save.
#pragma once

namespace velta::brasko {

// RfoAnlCrdMode from the organisation of the legal commitment; when editing, the legal
// commitment's sums per card; the distribution of the obligation with its paid and tree sums.
void LoadRfoAnalytics();

// Releases the card engine when the run ends, whether or not its form did.
class AnalyticsEngine {
public:
    AnalyticsEngine() = default;
    ~AnalyticsEngine();
    AnalyticsEngine(const AnalyticsEngine&) = delete;
    AnalyticsEngine& operator=(const AnalyticsEngine&) = delete;
};

// The distribution of the saved obligation into FinAnl; false when it was not written.
bool SaveRfoAnl();

// Exported: the distribution loaded again, while an editor runs.
void f_ReloadRfoAnl_();

}  // namespace velta::brasko
