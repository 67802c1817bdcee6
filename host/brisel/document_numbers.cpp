/*
 * Registers a BRISEL procedure that ignores its arguments, changes nothing and answers 1 every
 * time.
 */
#include "document_numbers.h"

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/numbering.h"

namespace velta::host {

namespace {

int DeleteDocNumber(int, int64_t, uint16_t) { return 1; }

}  // namespace

void RegisterDocumentNumbers(Host& host) {
    host.linker().HostModule("BRISEL").Add<decl::brisel::s_DeleteDocNumber_, &DeleteDocNumber>();
}

}  // namespace velta::host
