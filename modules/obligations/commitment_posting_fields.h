// The legal commitment as the posting templates see it ("FIN\_URO_PRFD.PIC"): the result fields
// of "pRubRec" in the order of its columns, and the organisation's accounts SCH and SCH_ZBL. The
// commitment editor and the flows register's group operation fill them alike.
#pragma once

#include <span>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::obligations {

struct CommitmentPostingDictionary {
    std::span<MeroFD> commitment;
    MeroFD* sch;
    MeroFD* schZbl;
};
CommitmentPostingDictionary CommitmentPostingFields();
// The entries of the dictionary "_URO_PRFD".
std::vector<FdHead*> CommitmentPostingEntries();

}  // namespace velta::obligations
