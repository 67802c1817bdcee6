/*
 * Binds text names to the members of one static record, so C++ code uses g_named directly while
 * lookups by name reach the same memory. Each descriptor holds the address of its member, which
 * means a change made on either side is visible to the other at once, with no copying step. The
 * values are shared by the whole module and start as zero.
 */
#include "named_fields.h"

#include <cstring>

#include "table_definition.h"

namespace velta::brasko {

NamedValues g_named;

namespace {

using obligations::StoredField;
using obligations::TextField;

// Type codes of named fields: 0x50..0x52 integers of 1, 2 and 4 bytes, 0x59 a sum, 0x5A a date.
constexpr uint32_t kNamedInt8 = 0x50, kNamedInt16 = 0x51, kNamedInt32 = 0x52, kNamedSum = 0x59, kNamedDate = 0x5A;

constexpr MeroFD Named(const char* name, void* storage, uint32_t type) {
    return StoredField(name, nullptr, storage, type);
}

// A sum without decimal places: a stored 1500000 means 1500000 here, but 1.5 in a field with six
// decimals such as tSmDoc.
constexpr MeroFD WholeSum(const char* name, int64_t* storage) {
    MeroFD field = StoredField(name, nullptr, storage, kNamedSum);
    field.decimals = 0;
    return field;
}

NamedValues& v = g_named;
// The type code must match the width of the member. A 4-byte code on the 2-byte registerYear would
// let access by name run into the member after it.
MeroFD g_fields[] = {
    Named("tSmtRcd", &v.smtRcd, kNamedInt32),
    Named("tSmDoc", &v.smDoc, kNamedSum),
    Named("sDC_AccRcd", &v.cardAccRcd, kNamedInt32),
    Named("sDC_FlgStt", &v.cardFlgStt, kNamedInt8),
    TextField("sDC_RFinNmrR", nullptr, v.cardRegisterNumber),
    TextField("sDC_RegNum", nullptr, v.cardRegNum),
    Named("sDC_RegDat", &v.cardRegDat, kNamedDate),
    Named("sDC_DtReg", &v.cardDtReg, kNamedDate),
    Named("sDC_DcRcd", &v.cardDcRcd, kNamedInt32),
    Named("sDC_DcTp", &v.cardDcTp, kNamedInt32),
    TextField("sDC_BnkAccOu", nullptr, v.cardBnkAccOu),
    Named("sDC_KAgRcd", &v.cardKAgRcd, kNamedInt32),
    Named("sDC_DocDate", &v.cardDocDate, kNamedDate),
    Named("sDC_AnlOU", &v.cardAnlOu, kNamedInt16),
    Named("RubDDate", &v.registerDate, kNamedDate),
    Named("RubDYear", &v.registerYear, kNamedInt16),
    Named("RubDOuRcd", &v.registerOuRcd, kNamedInt16),
    Named("gAnlKEKVLev", &v.anlKekvLevel, kNamedInt8),
    Named("gsDocPtnSch", &v.docPtnSch, kNamedInt32),
    Named("KEKVFIN_SM", &v.otherKekvSum, kNamedSum),
    WholeSum("pSmRest", &v.paymentRest),
    Named("cntFinOb", &v.paymentObligations, kNamedInt32),
    Named("sRubD_Date", &v.commitmentDate, kNamedDate),
    Named("sRub_KEKVSmI", &v.kekvTotal, kNamedSum),
    Named("sRub_KEKVPaidI", &v.kekvPaidTotal, kNamedSum),
    Named("sRub_KEKVRestI", &v.kekvRestTotal, kNamedSum),
    Named("sRfoAnl_SmI", &v.analyticsTotal, kNamedSum),
    Named("sRub_FKEKNpp", &v.lineNumber, kNamedInt16),
    Named("sRub_KEKVSm", &v.lineSum, kNamedSum),
    Named("sRub_KEKVPaid", &v.linePaid, kNamedSum),
    Named("sRub_KEKVRest", &v.lineRest, kNamedSum),
    Named("sRub_KOwP", &v.linePrepaid, kNamedSum),
};

}  // namespace

// Adding a field takes an entry in g_fields, a pointer here and a higher kNamedFieldCount. A
// pointer without the higher count does not compile, but a higher count without the pointer just
// leaves an extra null at the end.
MeroFD* const g_namedFields[kNamedFieldCount + 1] = {
    &g_fields[0],  &g_fields[1],  &g_fields[2],  &g_fields[3],  &g_fields[4],  &g_fields[5],  &g_fields[6],
    &g_fields[7],  &g_fields[8],  &g_fields[9],  &g_fields[10], &g_fields[11], &g_fields[12], &g_fields[13],
    &g_fields[14], &g_fields[15], &g_fields[16], &g_fields[17], &g_fields[18], &g_fields[19], &g_fields[20],
    &g_fields[21], &g_fields[22], &g_fields[23], &g_fields[24], &g_fields[25], &g_fields[26], &g_fields[27],
    &g_fields[28], &g_fields[29], &g_fields[30], &g_fields[31], nullptr};

MeroFD* NamedField(const char* name) {
    // The loop also visits the closing null, so the null test must come before strcmp. Names match
    // exactly, including case.
    for (MeroFD* field : g_namedFields)
        if (field != nullptr && std::strcmp(field->name, name) == 0) return field;
    return nullptr;
}

}  // namespace velta::brasko
