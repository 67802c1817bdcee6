// Stand-ins of the host's trade, contract and contract-operation modules as far as a legal
// commitment's basis document needs them: the document's currency and rate (BELTRO's invoices and
// accounts, TIRNAK's contracts), the contract group's flags (YARVIK) and a contract operation's
// sum (OSKELD). The documents are the rows of kBasisDocumentTable and kContractGroupTable, which a
// test or scenario creates and fills; the operations are DogOp's.
#pragma once

#include "core/host.h"

namespace velta::standins {

// Doc_Kind: 3 invoice, 9 contract, 16 account; Doc_Kurs the document's rate; Doc_Grp a contract's
// group.
inline constexpr const char* kBasisDocumentTable =
    "CREATE TABLE BasisDocs (bookmark INTEGER PRIMARY KEY, Doc_Kind INTEGER, Doc_Rcd INTEGER, Doc_Val INTEGER,"
    " Doc_KursTp INTEGER, Doc_Kurs REAL, Doc_Grp INTEGER)";
inline constexpr const char* kContractGroupTable =
    "CREATE TABLE DogGrp (bookmark INTEGER PRIMARY KEY, DogGrp_Rcd INTEGER, DogGrp_Flg INTEGER)";

void RegisterBasisDocuments(host::Host& host);

}  // namespace velta::standins
