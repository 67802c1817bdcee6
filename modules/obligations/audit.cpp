#include "audit.h"

#include <cstdarg>

#include "velta/protocol.h"
#include "velta/text.h"

namespace velta::obligations {

namespace {
constexpr int kAuditDocType = 401;

int WriteFormatted(int documentType, AuditAction action, int32_t document, const char* format, va_list args) {
    IMeroProtocol* protocol = rt::GetProtInterface();
    if (protocol == nullptr) return 0;
    char text[512];
    rt::XVSPrintf(text, sizeof text, format, args);
    const int answer = protocol->Write(action, 0, documentType, text, static_cast<uint32_t>(document), 0);
    protocol->Release();
    return answer;
}

}  // namespace

int WriteAudit(AuditAction action, int32_t document, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int answer = WriteFormatted(kAuditDocType, action, document, format, args);
    va_end(args);
    return answer;
}

int WriteDocumentAudit(int documentType, AuditAction action, int32_t document, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int answer = WriteFormatted(documentType, action, document, format, args);
    va_end(args);
    return answer;
}

}  // namespace velta::obligations
