/*
 * Reads the counterparty once through DEZORAV and spreads the record over the print variables; a
 * zero answer is taken as not found.
 */
#include "partner.h"

#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"

namespace velta::report_print {

bool FillPartner(int32_t counterparty, MeroFD* codeField, MeroFD* nameField, RubVar code, RubVar fullName,
                 RubVar shortName) {
    static rt::Proxy<decl::dezorav::f_Ptn_Read_> f_Ptn_Read_;
    decl::dezorav::PartnerRecord partner{};
    if (f_Ptn_Read_(&counterparty, codeField, nameField, 0, &partner) == 0) {
        Clear(code);
        Clear(fullName);
        return false;
    }
    const bool legalEntity = partner.legalEntity != 0;
    PutText(code, legalEntity ? partner.registrationCode : partner.personalCode);
    // A person's name is read from the storage of shortName, so that variable must be filled
    // before this call.
    PutText(fullName, legalEntity ? partner.fullName : Text(shortName));
    return true;
}

}  // namespace velta::report_print
