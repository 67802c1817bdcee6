// QUENTAR's report engine as a band recorder: a template of resources/reports/ names its detail
// bands and, per band, its memory fields with their types. While a report is open its memory fields
// are what the environment's field lookup answers first, and each printed band is written to the
// transcript and to the band log as "report NAME band N: FIELD=value ...".
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::host {

class Host;

class ReportEngine {
public:
    explicit ReportEngine(Host& host);
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // The bands printed since the last report opened.
    const std::vector<std::string>& BandLog() const { return bandLog_; }
    // From the Nth ask on (counted from now), the user asks to stop the report; 0: never.
    void BreakFrom(int ask);

    static int OpenReport(const char* name);
    static int Detail(int band);
    static int CheckDetail(int band);
    static int CheckRepBreak();
    static int CloseReport(int reserved);

private:
    struct Template {
        std::string name;
        std::map<int, std::vector<MeroFD*>> bands;
        std::deque<MeroFD> fields;
        std::deque<std::vector<char>> storage;
        std::deque<std::string> names;
        FdHead header;
        std::vector<PIC> chain;
    };
    // The template of that name, or none when the name is not one file of the report folder or the
    // file does not read as a template.
    std::optional<std::string> TemplatePath(const char* name) const;
    bool Load(const std::string& path, Template& report) const;
    void Close();

    Host& host_;
    std::unique_ptr<Template> open_;
    std::vector<std::string> bandLog_;
    int breakFrom_ = 0;
    int asks_ = 0;
};

}  // namespace velta::host
