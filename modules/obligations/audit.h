// Audit records of the documents: through the window library's protocol, or as a line of KAVUNE's list
// of users' actions.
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
// The same for a document of another audit type.
int WriteAuditOf(int docType, AuditAction action, int32_t document, const char* format, ...);

// One line of KAVUNE's list of users' actions naming the document "%s от %v" by its name and date;
// KAVUNE's answer.
int WriteNamedAudit(int action, int documentType, const char* name, int date, int32_t record);

}  // namespace velta::obligations
