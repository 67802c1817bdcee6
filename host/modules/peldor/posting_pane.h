// The postings pane PELDOR adds to register windows: its calls are recorded in the call log, and
// the pane's event procedure consumes the events a test names.
#pragma once

#include <cstdint>
#include <set>

#include "velta/abi/procs/peldor.h"

namespace velta::host {

class Host;

class PostingPane {
public:
    explicit PostingPane(Host& host);

    void ConsumeEvents(std::set<int> events) { consumed_ = std::move(events); }

    static int BuildXMLSrdStt(const char* file, const char* table, const char* kindColumn, const char* recordColumn,
                              int reserved);
    static int ProcPnl(MeroBFrame* frame, int event, intptr_t argument, MeroFD* kind, MeroFD* record, uint32_t pane,
                       int reserved);
    static int RstPrwEx(int mode, uint16_t* firstDate, uint16_t* lastDate, uint32_t* setting, int, int,
                        MeroBFrame* frame, uint32_t pageControl, uint32_t firstPage, uint32_t secondPage, int, int, int,
                        int);

private:
    std::set<int> consumed_;
};

}  // namespace velta::host
