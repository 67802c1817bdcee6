/*
 * Registers three pane procedures with the PELDOR module and answers them without touching a
 * window or the database: one checks its arguments, one looks the event up in a configured set,
 * and one accepts each call.
 */
#include "posting_pane.h"

#include "core/host.h"
#include "core/linker.h"
#include "peldor/postings.h"

namespace velta::host {

namespace {

namespace peldor = decl::peldor;

}  // namespace

PostingPane::PostingPane(Host& host) {
    ProcedureTable& peldor = host.linker().HostModule("PELDOR");
    peldor.Add<peldor::f_EntryBuildXMLSrdStt_, &PostingPane::BuildXMLSrdStt>();
    peldor.Add<peldor::f_Entry_ProcPnl_, &PostingPane::ProcPnl>();
    peldor.Add<peldor::f_Entry_RstPrwEx_, &PostingPane::RstPrwEx>();
}

int PostingPane::BuildXMLSrdStt(const char* file, const char* table, const char* kindColumn, const char* recordColumn,
                                int) {
    return file != nullptr && table != nullptr && kindColumn != nullptr && recordColumn != nullptr ? 1 : 0;
}

// Being static, it reaches the set through the current host. With {5} given to ConsumeEvents,
// event 5 answers 1 and event 6 answers 0.
int PostingPane::ProcPnl(MeroBFrame*, int event, intptr_t, MeroFD*, MeroFD*, uint32_t, int) {
    return Host::Current()->postings().pane().consumed_.count(event) != 0 ? 1 : 0;
}

int PostingPane::RstPrwEx(int, uint16_t*, uint16_t*, uint32_t*, int, int, MeroBFrame*, uint32_t, uint32_t, uint32_t,
                          int, int, int, int) {
    return 1;
}

}  // namespace velta::host
