/*
 * Answers questions about a flow's documents in two ways. For base documents, accounts and advance
 * reports it fills a request with pointers to the inputs and to the result, and Request hands it
 * to NORGAI. For statements it selects an index, puts the key into the table's record buffer and
 * reads by it, so the row found stays in g_statement or g_statementLine until the next read.
 */
#include "base_documents.h"

#include "flow_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/norgai.h"
#include "velta/proc.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::dobrant {

namespace {

namespace norgai = decl::norgai;

constexpr uint32_t kLinesOfStatement = 2;
constexpr uint32_t kLineOfEmployee = 4;

int Request(void* request) {
    static rt::Proxy<norgai::b_DocSelFinProc_> b_DocSelFinProc_;
    return b_DocSelFinProc_(decl::kavune::kComboShow, 0, 0, request);
}

bool ReadStatement(int32_t statement) {
    if (statement == 0) return false;
    rt::XSelectIndex(&g_finRTrTable, 1);
    g_statement.rcd = statement;
    return rt::XGetKeyRaw(&g_finRTrTable) != 0;
}

}  // namespace

BaseDocument ReadBaseDocument(int32_t document) {
    BaseDocument base{};
    norgai::FlowBaseDocRequest request{};
    // The answers are written straight into base through these pointers. When the request fails, a
    // fresh zeroed value is returned instead of base, so a half-filled answer is never passed on.
    request.journal = &base.journal;
    request.document = &document;
    request.baseKind = &base.kind;
    request.baseRecord = &base.record;
    if (Request(&request) == 0) return {};
    return base;
}

DocumentAccount ReadDocumentAccount(int32_t document) {
    DocumentAccount account{};
    norgai::FlowAccountRequest request{};
    request.document = &document;
    request.account = &account.account;
    request.card = &account.card;
    request.baseKind = &account.base.kind;
    request.baseRecord = &account.base.record;
    request.journal = &account.base.journal;
    if (Request(&request) == 0) return {};
    return account;
}

void LoadAdvanceReport(int32_t document) {
    norgai::AdvanceReportRequest request{};
    request.document = &document;
    Request(&request);
}

bool SelectStatementLines(int32_t statement) {
    if (!ReadStatement(statement)) return false;
    rt::XSelectIndex(&g_finRTrWTable, kLinesOfStatement);
    // The key field is set before XRange, which limits the walk to this statement; XTop then
    // places the walk at its start.
    g_statementLine.statement = statement;
    rt::XRange(&g_finRTrWTable, 1, VELTA_SOURCE_FILE, __LINE__);
    rt::XTop(&g_finRTrWTable);
    return true;
}

bool ReadStatementLine(int32_t statement, int32_t employee) {
    rt::XSelectIndex(&g_finRTrWTable, kLineOfEmployee);
    g_statementLine.statement = statement;
    g_statementLine.rcdCnt = employee;
    return rt::XGetKeyRaw(&g_finRTrWTable) != 0;
}

}  // namespace velta::dobrant
