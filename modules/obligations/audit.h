// Audit records of the obligation register, written through the window library's protocol.
#pragma once

#include <cstdint>

namespace velta::obligations {

enum AuditAction : int {
    kAuditClosedUnsaved = 27,
    kAuditOpened = 28,
    kAuditOpenedNew = 29,  // a new obligation or a copy
    kAuditDeleted = 30,
    kAuditSaved = 31
};

// Formats the record's text (the platform's formatter) and writes it for the document; the
// protocol's answer, 0 when there is no protocol (then nothing is written).
int WriteAudit(AuditAction action, int32_t document, const char* format, ...);
// The same for a document type of another register.
int WriteDocumentAudit(int documentType, AuditAction action, int32_t document, const char* format, ...);

}  // namespace velta::obligations
