// The record of the distribution files (VDD): the IMPORG_ fields of _KSH_IMP the network files do not
// share. The shared ones (net code, codes, names, treasury halves, MFO) are the network file's.
#pragma once

#include <cstdint>
#include <vector>

#include "universal_import_layouts.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::network {

struct VddRecord {
    int32_t nrgl;  // the distribution's number
    uint16_t dagl;
    char nlsa[TextBytes(15)];  // the fund manager's account
    int16_t kvkd;
    int16_t dk;  // 20 for a capital KEKV, else 10
    int32_t kter;
    char nob[TextBytes(50)];  // the regional treasury
    char nra[TextBytes(50)];  // the district treasury
    char nazb[TextBytes(50)];
    char nlsk[TextBytes(15)];
    int32_t kekvd;
    int32_t kfkd;
    int32_t kpk;
    int64_t s0, s1, s2;  // 2 decimals
    char naz[TextBytes(50)];
    char fn[TextBytes(50)], pon[TextBytes(50)];  // the head
    char fb[TextBytes(50)], pob[TextBytes(50)];  // the chief accountant
    int8_t riv;
    int8_t sk;  // fund code
    int64_t kod;
};
extern VddRecord g_vdd;

// The record's members that hold the values of their _KSH_IMP fields.
std::vector<obligations::LayoutVariable> VddVariables();
// A field of the distribution file's record by its name, or of the network file's (both _KSH_IMP's);
// null for a name that is neither.
MeroFD* VddField(const char* name);

}  // namespace velta::network
