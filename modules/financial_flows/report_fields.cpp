// One table of the module's own data fields: dictionary, name, type and size. Each field gets its
// storage once, for the module's life.
#include "report_fields.h"

#include <cstring>
#include <deque>
#include <iterator>
#include <memory>

#include "table_definition.h"
#include "velta/abi/utf8.h"

namespace velta::dobrant {
namespace {

namespace ob = obligations;

// Sum, Number and Rate share the host type ob::kSum and differ only in their decimals, so the kind
// says more than the type. A new kind needs its case in Describe.
enum class Kind : uint8_t { Byte, Int16, Int32, Int64, Date, Sum, Number, Rate, Text };

// One line of the table. The length matters for Text alone; the other kinds leave it at 0 and get
// a fixed eight bytes of storage.
struct Row {
    const char* dictionary;
    const char* name;
    Kind kind;
    uint16_t length = 0;  // characters of a text
};

// Dictionary keys. DataFieldEntries compares their characters, not their addresses, so a caller
// may pass its own equal string.
constexpr const char* kP1 = "_FLOW_P1";
constexpr const char* kP7 = "_FLOW_P7";
constexpr const char* kP9 = "_FLOW_P9";
constexpr const char* kRep = "_FLW_REP";
constexpr const char* kRp7 = "_FLW_RP7";

// A row's position here is also the index of its descriptor in Fields, which is built by walking
// this table in order. Rows can be added or moved freely, as both sides follow, but the order
// within a dictionary is the order in which DataFieldEntries returns its fields.
constexpr Row kRows[] = {
    {kP1, "ANL_ANLKRT", Kind::Int64},
    {kP1, "DAT_DOC", Kind::Date},
    {kP1, "FIN_JRN_CD", Kind::Text, 20},
    {kP1, "FIN_JRN_NM", Kind::Text, 50},
    {kP1, "FIN_OPR_CD", Kind::Int16},
    {kP1, "FIN_OTV_CD", Kind::Text, 50},
    {kP1, "FIN_OU_NM", Kind::Text, 100},
    {kP1, "FIN_SCHZ_OUNM", Kind::Text, 50},
    {kP1, "OU_ACC", Kind::Text, 30},
    {kP1, "PDOC_ID", Kind::Int32},
    {kP1, "PDOC_IDPLT", Kind::Int32},
    {kP1, "PTN", Kind::Text, 30},
    {kP1, "PTN_CD_CNT", Kind::Text, 8},
    {kP1, "PTN_CD_GRP", Kind::Text, 8},
    {kP1, "PTN_CD_REG", Kind::Text, 8},
    {kP1, "PTN_SM_BAL", Kind::Sum},
    {kP1, "PTNK", Kind::Text, 30},
    {kP1, "S_OSN_PAY", Kind::Sum},
    {kP1, "S_OSN_OPL", Kind::Sum},
    {kP1, "S_OSN_OTG", Kind::Sum},
    {kP1, "S_OSN_TMC", Kind::Sum},
    {kP1, "S_OSN_TAXTMC", Kind::Sum},
    {kP1, "S_OSN_SRV", Kind::Sum},
    {kP1, "S_OSN_TAXSRV", Kind::Sum},
    {kP1, "S_OSN_TAX", Kind::Sum},
    {kP1, "S_OSN_DOP", Kind::Sum},
    {kP1, "S_OSN_TAXDOP", Kind::Sum},
    {kP1, "S_OSN_SEB", Kind::Sum},
    {kP1, "SM_PDT1", Kind::Sum},
    {kP1, "SM_PDT2", Kind::Sum},
    {kP1, "VOZVRAT", Kind::Byte},
    {kP7, "FIN_OPR_RCD", Kind::Int32},
    {kP7, "FIN_TAXMDL", Kind::Int32},
    {kP7, "NAZN", Kind::Text, 255},
    {kP7, "NMR_DOC", Kind::Text, 20},
    {kP7, "SNM_DOC", Kind::Text, 5},
    {kP7, "TYP_DOC", Kind::Byte},
    {kP9, "E_DATNAL", Kind::Date},
    {kP9, "E_KBK", Kind::Text, 50},
    {kP9, "E_NALPER", Kind::Text, 11},
    {kP9, "E_NMRNAL", Kind::Text, 8},
    {kP9, "E_NPLST", Kind::Text, 50},
    {kP9, "E_OKATO", Kind::Text, 13},
    {kP9, "E_OSNPL", Kind::Text, 50},
    {kP9, "E_TYPPL", Kind::Text, 50},
    {kRep, "FLOW_ACC_CAT", Kind::Byte},
    {kRep, "FLOW_ART_TYPE", Kind::Byte},
    {kRep, "FLOW_DAT_D", Kind::Byte},
    {kRep, "FLOW_MOV", Kind::Byte},
    {kRep, "FLOW_VOZ", Kind::Byte},
    {kRep, "FLOW_CD_OU", Kind::Int16},
    {kRep, "FLOW_DAT_Y", Kind::Int16},
    {kRep, "FLOW_NUM_MN", Kind::Int16},
    {kRep, "FLOW_NUM_YR", Kind::Int16},
    {kRep, "FLOW_RCD", Kind::Int32},
    {kRep, "FLOW_TAXMDL", Kind::Int32},
    {kRep, "FLOW_ANL_RCD", Kind::Int64},
    {kRep, "FLOW_SCH_CCRD", Kind::Int64},
    {kRep, "FLOW_DAT_BEG", Kind::Date},
    {kRep, "FLOW_DAT_END", Kind::Date},
    {kRep, "FLOW_DOC_DAT", Kind::Date},
    {kRep, "FLOW_NNU_DAT", Kind::Date},
    {kRep, "FLOW_NNU_DATR", Kind::Date},
    {kRep, "FLOW_OPR_DAT", Kind::Date},
    {kRep, "FLOW_VED_DAT", Kind::Date},
    {kRep, "FLOW_ANL_SM", Kind::Sum},
    {kRep, "FLOW_ART_SM", Kind::Sum},
    {kRep, "FLOW_ART_SMU", Kind::Sum},
    {kRep, "FLOW_BAL_INP", Kind::Sum},
    {kRep, "FLOW_BAL_OUT", Kind::Sum},
    {kRep, "FLOW_DOC_SM", Kind::Sum},
    {kRep, "FLOW_DSM_INC", Kind::Sum},
    {kRep, "FLOW_DSM_OUT", Kind::Sum},
    {kRep, "FLOW_OBR_INC", Kind::Sum},
    {kRep, "FLOW_OBR_OUT", Kind::Sum},
    {kRep, "FLOW_RSM_INC", Kind::Sum},
    {kRep, "FLOW_RSM_INCU", Kind::Sum},
    {kRep, "FLOW_RSM_OUT", Kind::Sum},
    {kRep, "FLOW_RSM_OUTU", Kind::Sum},
    {kRep, "FLOW_SM_ACC", Kind::Sum},
    {kRep, "FLOW_SM_BAL", Kind::Sum},
    {kRep, "FLOW_SM_BALI", Kind::Sum},
    {kRep, "FLOW_SM_BALO", Kind::Sum},
    {kRep, "FLOW_SM_INC", Kind::Sum},
    {kRep, "FLOW_SM_INCU", Kind::Sum},
    {kRep, "FLOW_SM_OUT", Kind::Sum},
    {kRep, "FLOW_SM_OUTU", Kind::Sum},
    {kRep, "FLOW_PRC", Kind::Number},
    {kRep, "FLOW_PRCI", Kind::Number},
    {kRep, "FLOW_PRCO", Kind::Number},
    {kRep, "FLOW_VAL_CUR", Kind::Rate},
    {kRep, "FLOW_ACC_NM", Kind::Text, 70},
    {kRep, "FLOW_ACC_SNM", Kind::Text, 50},
    {kRep, "FLOW_ACN_NM", Kind::Text, 50},
    {kRep, "FLOW_ACR_NMR", Kind::Text, 20},
    {kRep, "FLOW_ANL_NM", Kind::Text, 255},
    {kRep, "FLOW_ART_CD", Kind::Text, 50},
    {kRep, "FLOW_ART_GCD", Kind::Text, 50},
    {kRep, "FLOW_ART_GNM", Kind::Text, 100},
    {kRep, "FLOW_ART_NM", Kind::Text, 100},
    {kRep, "FLOW_BNK_SCH", Kind::Text, 30},
    {kRep, "FLOW_CAS_FIO", Kind::Text, 50},
    {kRep, "FLOW_DAT_M", Kind::Text, 10},
    {kRep, "FLOW_DOC_NMR", Kind::Text, 20},
    {kRep, "FLOW_DOC_SNM", Kind::Text, 5},
    {kRep, "FLOW_FACT_NM", Kind::Text, 50},
    {kRep, "FLOW_FIN_FIO", Kind::Text, 50},
    {kRep, "FLOW_NAZN", Kind::Text, 50},
    {kRep, "FLOW_NNU_ENMR", Kind::Text, 100},
    {kRep, "FLOW_NNU_NMR", Kind::Text, 20},
    {kRep, "FLOW_NNU_TYPE", Kind::Text, 5},
    {kRep, "FLOW_NUM_PO", Kind::Text, 50},
    {kRep, "FLOW_NUM_RO", Kind::Text, 50},
    {kRep, "FLOW_OPR_NM", Kind::Text, 255},
    {kRep, "FLOW_OUR_BNK", Kind::Text, 161},
    {kRep, "FLOW_OUR_MFO", Kind::Text, 12},
    {kRep, "FLOW_OUR_NDS", Kind::Text, 30},
    {kRep, "FLOW_OUR_SCH", Kind::Text, 30},
    {kRep, "FLOW_PAY_CMT", Kind::Text, 255},
    {kRep, "FLOW_PTN_ACC", Kind::Text, 30},
    {kRep, "FLOW_PTN_BBIC", Kind::Text, 16},
    {kRep, "FLOW_PTN_BCD", Kind::Text, 16},
    {kRep, "FLOW_PTN_BNM", Kind::Text, 200},
    {kRep, "FLOW_PTN_CD", Kind::Text, 30},
    {kRep, "FLOW_PTN_GRP", Kind::Text, 8},
    {kRep, "FLOW_PTN_INN", Kind::Text, 25},
    {kRep, "FLOW_PTN_NDS", Kind::Text, 30},
    {kRep, "FLOW_PTN_NM", Kind::Text, 255},
    {kRep, "FLOW_PTN_OKPO", Kind::Text, 18},
    {kRep, "FLOW_RSVAL_NM", Kind::Text, 3},
    {kRep, "FLOW_RVAL_NM", Kind::Text, 50},
    {kRep, "FLOW_SCH_COR", Kind::Text, 50},
    {kRep, "FLOW_SHPR_CD", Kind::Text, 50},
    {kRep, "FLOW_SHPR_NM", Kind::Text, 50},
    {kRep, "FLOW_SVAL_NM", Kind::Text, 3},
    {kRep, "FLOW_USR_FIO", Kind::Text, 50},
    {kRep, "FLOW_VAL_NM", Kind::Text, 50},
    {kRep, "FLOW_VED_NMR", Kind::Text, 20},
    {kRep, "FLOW_WHO_NM", Kind::Text, 20},
    {kRp7, "FLOW_OU_STT", Kind::Byte},
    {kRp7, "FLOW_OU_TPVAL", Kind::Byte},
    {kRp7, "FLOW_OU_VAL", Kind::Byte},
    {kRp7, "FLOW_BAL_INPV", Kind::Sum},
    {kRp7, "FLOW_SM", Kind::Sum},
    {kRp7, "FLOW_SMN", Kind::Sum},
    {kRp7, "FLOW_SMP", Kind::Sum},
    {kRp7, "FLOW_SMR", Kind::Sum},
    {kRp7, "FLOW_OU_VALCR", Kind::Rate},
    {kRp7, "FLOW_OU_VALCRP", Kind::Rate},
    {kRp7, "FLOW_OU_SVALNM", Kind::Text, 3},
    {kRp7, "FLOW_SMPROP", Kind::Text, 255},
};

// Turns a row into a host descriptor bound to the given storage. The caller must have sized the
// storage for the row's kind, since nothing here checks it.
MeroFD Describe(const Row& row, void* storage) {
    switch (row.kind) {
        case Kind::Byte:
            return DataField(row.name, storage, ob::kByte);
        case Kind::Int16:
            return DataField(row.name, storage, ob::kInt16);
        case Kind::Int32:
            return DataField(row.name, storage, ob::kInt32);
        case Kind::Int64:
            return DataField(row.name, storage, ob::kInt64);
        case Kind::Date:
            return DataField(row.name, storage, ob::kDate);
        case Kind::Sum:
            return DataField(row.name, storage, ob::kSum, 0, ob::kSumDecimals);
        case Kind::Number:
            // Same host type as Sum, with two decimals fixed here instead of ob::kSumDecimals.
            return DataField(row.name, storage, ob::kSum, 0, 2);
        case Kind::Rate:
            // Rates carry eight decimals, so they cannot share the case of Sum or Number.
            return DataField(row.name, storage, ob::kSum, 0, 8);
        case Kind::Text:
            // The length goes in as characters, whereas the storage was sized in bytes by
            // TextBytes.
            return DataField(row.name, storage, ob::kText, row.length);
    }
    // Reached only by a value outside the enumeration, as every kind returns above; it yields an
    // empty descriptor.
    return {};
}

// Every field of the table with its storage, made on first use; a deque keeps their addresses.
struct Fields {
    // Pointers to these elements are handed out, and adding at the end of a deque leaves earlier
    // elements where they are. A vector would move them as it grows.
    std::deque<MeroFD> descriptors;
    // Owns the value buffers, one per row. The descriptors hold bare pointers into them, so the
    // two must live equally long.
    std::deque<std::unique_ptr<int64_t[]>> storage;

    // Each buffer is made before its descriptor, which needs the address. Both lists gain one
    // element per row, so an index means the same row in the table and in either list.
    Fields() {
        for (const Row& row : kRows) {
            // Text takes the bytes TextBytes gives for its length, and any other kind takes eight,
            // even a Byte field.
            const size_t bytes = row.kind == Kind::Text ? TextBytes(row.length) : sizeof(int64_t);
            // Rounds up to whole eight-byte elements: 13 bytes give (13 + 7) / 8 = 2 elements, or
            // 16 bytes, and 8 bytes give exactly 1. Using int64_t elements keeps numeric values
            // aligned, and make_unique zeroes them, so fields start as 0 or as empty text.
            storage.push_back(std::make_unique<int64_t[]>((bytes + sizeof(int64_t) - 1) / sizeof(int64_t)));
            descriptors.push_back(Describe(row, storage.back().get()));
        }
    }
};

// Built on the first call rather than at load, so static initialisers of other sources can ask for
// fields without depending on the order in which they run. The language guarantees that this
// happens once, even with concurrent first calls.
Fields& TheFields() {
    static Fields fields;
    return fields;
}

}  // namespace

// Collects a dictionary's fields in table order: "_FLOW_P9" gives eight entries, from the
// descriptors at index 37 to 44. An unknown dictionary gives an empty list. The pointers belong to
// TheFields and must not be freed by the caller.
std::vector<FdHead*> DataFieldEntries(const char* dictionary) {
    std::vector<FdHead*> entries;
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (std::strcmp(kRows[i].dictionary, dictionary) == 0) entries.push_back(&TheFields().descriptors[i]);
    return entries;
}

// Searches across all dictionaries and returns the first row whose whole name matches, case
// included: "FLOW_SM" does not find "FLOW_SMN". An unknown name gives null, so renaming a row
// means changing its callers too, such as the register window's Opened, which passes the result on
// unchecked.
MeroFD* DataFieldNamed(const char* name) {
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (std::strcmp(kRows[i].name, name) == 0) return &TheFields().descriptors[i];
    return nullptr;
}

}  // namespace velta::dobrant
