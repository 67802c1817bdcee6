/*
 * Keeps one commitment in the shape the posting templates read, with a named descriptor for each
 * value. Code that makes postings fills the values through the descriptors, and the template
 * dictionary is built from pointers to the same descriptors, so it sees each new commitment
 * without being rebuilt. There is one shared set of values, so filling it for the next commitment
 * replaces the previous one.
 */
#include "commitment_posting_fields.h"

#include "table_definition.h"
#include "velta/abi/utf8.h"

namespace velta::obligations {
namespace {

// The commitment as the posting templates see it; the postings fill it, with the organisation's
// accounts.
struct PostingValues {
    // Each member's width must agree with the type in its descriptor below, since values are
    // written through the descriptor and not through the member.
    int16_t cdDoc;
    char dcCd[TextBytes(100)];
    uint16_t dcDate;
    int32_t dcRcd;
    int64_t dcSm;
    // Unsigned here and kByte below, while the editor's header keeps its dcTpNum as a signed
    // kInt8; the two agree for values from 0 to 127.
    uint8_t dcTpNum;
    int32_t dRcd;
    uint16_t dtD;
    uint16_t dtDBg;
    uint16_t dtRub;
    uint8_t flgCls;
    int32_t grp;
    uint8_t grpHd;
    char kAgEg[TextBytes(15)];
    char kAgNm[TextBytes(50)];
    int32_t kAgRcd;
    int32_t opRcd;
    char other[TextBytes(100)];
    char predm[TextBytes(50)];
    int32_t rcd;
    int16_t rcdOu;
    uint8_t vc;
    // The two accounts are no columns of the query, so reading a row through g_postingFields does
    // not touch them and they have to be filled separately.
    char sch[TextBytes(50)];
    char schZbl[TextBytes(50)];
} g_posting;

// The result fields of "pRubRec", in the order of its columns.
MeroFD g_postingFields[] = {
    StoredField("UROB_CDDOC", "Код документа проводки", &g_posting.cdDoc, kInt16),
    TextField("UROB_DCCD", "Код документа-основания", g_posting.dcCd),
    StoredField("UROB_DCDATE", "Дата документа-основания юр обязательства", &g_posting.dcDate, kDate),
    StoredField("UROB_DCRCD", "ИД документа-основания юр обязательства", &g_posting.dcRcd, kInt32),
    StoredField("UROB_DCSM", "Сумма документа-основания юр обязательства", &g_posting.dcSm, kSum),
    StoredField("UROB_DCTPNum", "Номер типа документа-основания юр обязательства", &g_posting.dcTpNum, kByte),
    StoredField("UROB_DRCD", "Ид дня-владельца юр обязательства", &g_posting.dRcd, kInt32),
    StoredField("UROB_DTD", "Срок действия (по)", &g_posting.dtD, kDate),
    StoredField("UROB_DTDBG", "Срок действия (c)", &g_posting.dtDBg, kDate),
    StoredField("UROB_DTRUB", "Дата юр обязательства", &g_posting.dtRub, kDate),
    StoredField("UROB_FLGCLS", "Флаг закрытости юр обязательства", &g_posting.flgCls, kByte),
    StoredField("UROB_GRP", "Признак объединения в группу", &g_posting.grp, kInt32),
    StoredField("UROB_GRPHD", "Объединяющее обяз-во", &g_posting.grpHd, kByte),
    TextField("UROB_KAGEG", "ЕГРПОУ контрагента", g_posting.kAgEg),
    TextField("UROB_KAGNm", "Наименование кагента юр обязательства", g_posting.kAgNm),
    StoredField("UROB_KAGRCd", "Ид контрагента юр обязательства", &g_posting.kAgRcd, kInt32),
    StoredField("UROB_OPRCD", "Ид операции по договору", &g_posting.opRcd, kInt32),
    TextField("UROB_OTHER", "Другие существенные условия юр обязательства", g_posting.other),
    TextField("UROB_PREDM", "Предмет обязательств", g_posting.predm),
    StoredField("UROB_RCD", "Ид записи", &g_posting.rcd, kInt32),
    StoredField("UROB_RCDOU", "Объект учета", &g_posting.rcdOu, kInt16),
    StoredField("UROB_VC", "Маска флагов юр обязательсвта", &g_posting.vc, kByte),
};
// Kept apart from g_postingFields because that array is matched to the query's columns by
// position; an extra entry there would shift or exceed them.
MeroFD g_schField = TextField("SCH", "Счет обязательств организации", g_posting.sch);
MeroFD g_schZblField = TextField("SCH_ZBL", "Счет задолженности организации", g_posting.schZbl);

}  // namespace

// Returns views, not copies: the span and both pointers lead to the static descriptors, and
// filling through them changes what the dictionary entries show.
CommitmentPostingDictionary CommitmentPostingFields() { return {g_postingFields, &g_schField, &g_schZblField}; }

// Lists the 22 result fields in column order, then the two accounts, 24 entries in all. The vector
// is new on each call, but its pointers are the same.
std::vector<FdHead*> CommitmentPostingEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_postingFields) entries.push_back(&field);
    entries.push_back(&g_schField);
    entries.push_back(&g_schZblField);
    return entries;
}

}  // namespace velta::obligations
