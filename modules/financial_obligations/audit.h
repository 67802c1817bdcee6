// Audit records of the obligation register, written through the window library's protocol.
#pragma once

#include <cstdint>

namespace velta::brasko {

enum AuditAction : int {
    kAuditClosedUnsaved = 27,
    kAuditOpened = 28,
    kAuditOpenedNew = 29,  // a new obligation or a copy
    kAuditDeleted = 30,
    kAuditSaved = 31
};

// Formats the record's text (the platform's formatter) and writes it for the obligation; without
// a protocol nothing is written.
void WriteAudit(AuditAction action, int32_t obligation, const char* format, ...);

}  // namespace velta::brasko
