/*
 * Looks up the obligation's counterparty and account by the keys in g_rubFin and copies the answer
 * to the form header, to the RubFin_ texts kept with the obligation, or to its bank key. Header
 * and texts share ReadCounterparty, which writes into whichever fields it is given.
 */
#include "counterparty.h"

#include "card_fields.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proxies.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace dezorav = decl::dezorav;

rt::Proxy<dezorav::f_Ptn_Read_> f_Ptn_Read_;
rt::Proxy<dezorav::f_Ptn_ReadSomething_> f_Ptn_ReadSomething_;

// The code, name and identification code of the counterparty into the fields; false when unknown.
bool ReadCounterparty(int32_t* counterparty, MeroFD* code, MeroFD* name, MeroFD* identification) {
    dezorav::PartnerRecord record{};
    if (f_Ptn_Read_(counterparty, code, name, 0, &record) == 0) return false;
    rt::XSetFldText(identification, record.legalEntity != 0 ? record.registrationCode : record.personalCode);
    return true;
}

MeroFD* RubFinField(const char* name) { return ob::FieldOf(ob::g_rubFinTable, name); }

}  // namespace

bool ReadRfoCounterparty() {
    ob::RubFinRecord& f = ob::g_rubFin;
    if (!ReadCounterparty(&f.ptnRcd, CardField("sRub_KAgCdF"), CardField("sRub_KAgNm"), CardField("sRub_KAgEg")))
        return false;
    // Set only after a successful read, so the key in the header keeps matching the texts beside
    // it.
    g_header.counterparty = f.ptnRcd;
    return true;
}

void SnapshotRfoCounterparty() {
    ob::RubFinRecord& f = ob::g_rubFin;
    MeroFD* const texts[] = {RubFinField("RubFin_PtnCd"), RubFinField("RubFin_PtnNm"), RubFinField("RubFin_PtnEg")};
    MeroFD* account = RubFinField("RubFin_PtnAcc");
    // An obligation without a counterparty or account names none.
    if (f.ptnRcd == 0)
        for (MeroFD* text : texts) rt::XClearFld(text);
    // The account text goes without a counterparty too, even if shtRcd is still set, since the
    // lookup below needs both keys.
    if (f.ptnRcd == 0 || f.shtRcd == 0) rt::XClearFld(account);
    if (f.ptnRcd == 0) return;
    ReadCounterparty(&f.ptnRcd, texts[0], texts[1], texts[2]);
    dezorav::PartnerAccountRecord found{};
    // An account found with an empty number also leaves the former text in place.
    if (f_Ptn_ReadSomething_(&f.ptnRcd, 0, &f.shtRcd, 0, &found) != 0 && found.number[0] != '\0')
        rt::XSetFldText(account, found.number);
}

void ReadRfoAccountBank() {
    ob::RubFinRecord& f = ob::g_rubFin;
    dezorav::PartnerAccountRecord found{};
    if (f_Ptn_ReadSomething_(&f.ptnRcd, 0, &f.shtRcd, 0, &found) != 0) f.bnkRcd = found.bank;
}

}  // namespace velta::brasko
