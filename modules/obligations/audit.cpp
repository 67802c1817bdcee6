/*
 * Writes audit records by two routes. WriteAudit and WriteAuditOf differ only in the document type
 * and share WriteAuditV, which formats the text and passes it to the protocol interface;
 * WriteNamedAudit builds a fixed text and calls a KAVUNE procedure instead.
 */
#include "audit.h"

#include <cstdarg>

#include "velta/abi/procs/kavune.h"
#include "velta/protocol.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::obligations {

namespace {
constexpr int kAuditDocType = 401;

int WriteAuditV(int docType, AuditAction action, int32_t document, const char* format, va_list args) {
    IMeroProtocol* protocol = rt::GetProtInterface();
    if (protocol == nullptr) return 0;
    char text[512];
    rt::XVSPrintf(text, sizeof text, format, args);
    const int answer = protocol->Write(action, 0, docType, text, static_cast<uint32_t>(document), 0);
    // The interface is released once the answer is taken; the early return above has nothing to
    // release.
    protocol->Release();
    return answer;
}

}  // namespace

int WriteAudit(AuditAction action, int32_t document, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The helper consumes args, so the list cannot be read again after this call.
    const int answer = WriteAuditV(kAuditDocType, action, document, format, args);
    va_end(args);
    return answer;
}

int WriteAuditOf(int docType, AuditAction action, int32_t document, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int answer = WriteAuditV(docType, action, document, format, args);
    va_end(args);
    return answer;
}

int WriteNamedAudit(int action, int documentType, const char* name, int date, int32_t record) {
    static rt::Proxy<decl::kavune::s_CreatePrtLevel1_> s_CreatePrtLevel1_;
    char text[1100] = {};
    rt::XSPrintf(text, sizeof text, "%s от %v", name, date);
    return s_CreatePrtLevel1_(action, 0, documentType, text, record, 0);
}

}  // namespace velta::obligations
