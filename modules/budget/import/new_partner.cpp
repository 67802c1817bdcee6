/*
 * Fills the record of a new counterparty and has DEZORAV write it. The caller passes the same
 * record first to `FillNewPartner` and then to `WriteNewPartner`, zeroed beforehand because some
 * of its members are not filled here.
 */
#include "new_partner.h"

#include "velta/proc.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

template <size_t N>
void CopyText(char (&target)[N], const char* source) {
    rt::XStrCopy(target, source, (N - 1) / kBytesPerChar);
}

}  // namespace

void FillNewPartner(decl::dezorav::NewPartnerRecord& record, const char* code, const char* name, uint8_t legalEntity,
                    const char* edrpou) {
    CopyText(record.code, code);
    CopyText(record.source, "EXT");
    record.legalEntity = legalEntity != 0 ? 1 : 0;
    CopyText(record.name, name);
    CopyText(record.registrationCode, legalEntity != 0 ? edrpou : "");
    CopyText(record.taxCode, legalEntity != 0 ? "" : edrpou);
}

int32_t WriteNewPartner(decl::dezorav::NewPartnerRecord& record) {
    static rt::Proxy<decl::dezorav::f_Ptn_Write_> f_Ptn_Write_;
    // Cleared first, so an id left in the record by the caller cannot be returned as the new one.
    record.id = 0;
    return f_Ptn_Write_(&record, 0, 0, 0) != 0 ? record.id : 0;
}

}  // namespace velta::budget
