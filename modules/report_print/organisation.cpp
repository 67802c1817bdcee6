/*
 * Reads an organisation's name, and its bank account when asked, through f_ReadOu_ into the
 * caller's variables, clearing the old name first.
 */
#include "organisation.h"

#include "velta/abi/procs/lantem.h"
#include "velta/abi/utf8.h"
#include "velta/proc.h"
#include "velta/values.h"

namespace velta::report_print {

namespace {

rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;

}  // namespace

void ReadOrganisationName(int16_t organisation, RubVar name) {
    Clear(name);
    f_ReadOu_(&organisation, Var(name), 0, nullptr, 0, 0, 0, 0, 0, 0);
}

void ReadOrganisationWithAccount(int16_t organisation, RubVar name, RubVar account) {
    // Buffer and field are static and shared by all calls, so the field is cleared before each
    // read, lest the previous organisation's account be copied out.
    static char bankAccount[TextBytes(30)];
    static MeroFD accountField = DataField("Uno60_BSch", bankAccount, kTypeText, 30);
    MeroFD* const request[] = {&accountField, nullptr};
    Clear(name);
    rt::XClearFld(&accountField);
    f_ReadOu_(&organisation, Var(name), 0, request, 0, 0, 0, 0, 0, 0);
    PutField(account, &accountField);
}

}  // namespace velta::report_print
