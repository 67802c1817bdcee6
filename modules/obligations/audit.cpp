#include "audit.h"

#include <cstdarg>

#include "velta/protocol.h"
#include "velta/text.h"

namespace velta::obligations {

namespace {
constexpr int kAuditDocType = 401;
}  // namespace

int WriteAudit(AuditAction action, int32_t document, const char* format, ...) {
    IMeroProtocol* protocol = rt::GetProtInterface();
    if (protocol == nullptr) return 0;
    char text[512];
    va_list args;
    va_start(args, format);
    rt::XVSPrintf(text, sizeof text, format, args);
    va_end(args);
    const int answer = protocol->Write(action, 0, kAuditDocType, text, static_cast<uint32_t>(document), 0);
    protocol->Release();
    return answer;
}

}  // namespace velta::obligations
