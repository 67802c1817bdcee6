// The exchange record of the network files (the IMPORG_ fields of _KSH_IMP, which the obligation
// library's layout defines) and the export form's
// values (_KSH_TBL): the switches and names of the six files, the KVK and the date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "network_tables.h"
#include "universal_import_layouts.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::network {

struct NetworkFileRecord {
    int32_t kpol;  // net code
    char kokpo[TextBytes(15)];
    char npo[TextBytes(255)];
    char npop[TextBytes(255)];
    int8_t srk;
    char krk[TextBytes(6)];
    int32_t kobl;
    char dku[TextBytes(10)];
    int8_t udk;
    int8_t vdk;
    char kvk[TextBytes(10)];
    int8_t rm;
    int32_t kraj;
    int32_t ksel;
    uint16_t dok;
    char ks[TextBytes(4)];
    int8_t ips;
    int8_t kk;  // kind of a correction record, or a link's operation
    int32_t kfk;
    char budget[TextBytes(15)];
    int32_t kekv;
    int64_t suma;
    int32_t mfo;
    char nls[TextBytes(14)];
    char polut[TextBytes(50)];
    char adres[TextBytes(50)];
    char tel[TextBytes(10)];
    char prim[TextBytes(50)];
    int32_t gl;
    int8_t ss;
    char pidpys[TextBytes(10)];
    char nposad[TextBytes(50)];
    char name[TextBytes(50)];
    int8_t posada;
};
extern NetworkFileRecord g_file;

// The six files in the order of their switches: cF_FIO, cKMIN, cFPO, cFMEREGA, cFPOCOR, cFMRGCOR.
enum NetworkFile : int { kFioFile, kKminFile, kFpoFile, kFmeregaFile, kFpoCorFile, kFmrgCorFile, kNetworkFiles };

struct ExportChoice {
    uint8_t on[kNetworkFiles];
    char names[kNetworkFiles][TextBytes(20)];
    char kvk[TextBytes(10)];  // KshChanHistoryKVK
    uint16_t date;            // KshChanHistoryDate
    uint16_t importDate;      // prmOrgDtExp
};
extern ExportChoice g_export;

// The exchange values' fields (those of _KSH_IMP), and one of them by its name (null for a name
// that is not one).
std::span<MeroFD> NetworkFileFields();
MeroFD* NetworkFileField(const char* name);
// The record's members that hold the values of their _KSH_IMP fields.
std::vector<obligations::LayoutVariable> NetworkFileVariables();
// A field of the export form's values by its name; null for a name that is not one.
MeroFD* ExportFormField(const char* name);

// A text copied into a buffer of the record, cut at its width.
void PutText(char* to, size_t bytes, const char* from);
template <size_t N>
void PutText(char (&to)[N], const char* from) {
    PutText(to, N, from);
}

// The entries of _KSH_TBL.
std::vector<FdHead*> ExportFormEntries();

// The record filled from an organisation as the network file has it, dated `date`.
void FillFromOrganisation(const OrgRecord& org, uint16_t date);

}  // namespace velta::network
