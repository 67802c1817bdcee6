// Deleting a list's current estimate or change certificate with all its data, after the checks that
// keep an approved or posted document, an estimate with certificates and one with rows of other
// spending units.
#pragma once

#include <cstdint>

#include "velta/abi/utf8.h"

namespace velta::estimates {

// What the audit tells of a deleted document: the estimate's name or the certificate's number, its
// date and its record.
struct DeletedDocument {
    char name[TextBytes(255)];
    uint16_t date;
    int32_t record;
};

// 1 only when the user confirmed and the deletion committed; the header stays locked meanwhile. A
// deleted certificate gives its number back. `deleted` (when given) gets the document as it was read.
int DeleteListDocument(bool isChange, DeletedDocument* deleted = nullptr);

// Lists in the hint window the other spending units whose rows the estimate holds, with their sites,
// marking those whose data the user may not reach; 1 when the deletion must not go on (a site
// without access, or the user did not go on), 0 without such rows.
int CheckForeignRows(int32_t estimate);

}  // namespace velta::estimates
