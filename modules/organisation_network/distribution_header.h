// The distribution header form "KSH\wKshDistr": its number from the host's numbering, the budget
// kind proposed by the network settings, the fields that may change, the duplicate-number refusal,
// the paid state and the audit records.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

// The document type of the distributions' audit records.
inline constexpr int kDistrAuditType = 730;

// The item KAVUNE's value-list combo takes (kind 3): the host's value list whose entries the control
// offers, the list's parameter and, when not null, the style each entry's value is drawn in.
struct ValueListItem {
    uint32_t list = 0;
    int32_t parameter = 0;
    int (*style)(int32_t value) = nullptr;
};

// The parameter the host's value lists are read with.
inline constexpr int32_t kValueListParameter = 2;

// Offers the host's value list in a choice control bound to the field; the item must outlive the window.
void AttachValueList(uint32_t control, const ValueListItem& item, MeroFD* field);

// Runs the form over the header buffer, form state 1 for a new header; the form's end code.
int RunDistrHeaderForm(bool isNew);
int KshDistrHdrProc(int event, intptr_t argument);
// Whether the last run confirmed a changed new header, whose audit record waits for its insert.
bool NewHeaderAwaitsAudit();
// The state's text shown beside it: the paid mark, else empty for a new header.
const char* DistrStateText();
// The form's own values, for the module's dictionary.
std::vector<FdHead*> DistrHeaderFields();

}  // namespace velta::network
