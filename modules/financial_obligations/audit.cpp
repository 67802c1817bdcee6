/*
 * Formats each record's text into a 512-byte stack buffer and writes it under document type 401
 * through a protocol interface that is fetched and released within the same call.
 */
#include "audit.h"

#include <cstdarg>

#include "velta/protocol.h"
#include "velta/text.h"

namespace velta::brasko {

namespace {
constexpr int kAuditDocType = 401;
}  // namespace

void WriteAudit(AuditAction action, int32_t obligation, const char* format, ...) {
    IMeroProtocol* protocol = rt::GetProtInterface();
    if (protocol == nullptr) return;
    char text[512];
    va_list args;
    va_start(args, format);
    rt::XVSPrintf(text, sizeof text, format, args);
    va_end(args);
    protocol->Write(action, 0, kAuditDocType, text, static_cast<uint32_t>(obligation), 0);
    protocol->Release();
}

}  // namespace velta::brasko
