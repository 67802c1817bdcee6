// The payment side of obligations: the link columns of BnkDocR, payment groups (RfoGrp) with their
// items (RfoGrpI, RfoGrpISh), the KEKV breakdown of documents (FDocSPay) and the analytics breakdown
// (FinAnl, and TFinAnl sharing its descriptors).
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

BnkDocRecord g_bnkDoc;
RfoGrpRecord g_rfoGrp;
RfoGrpItemRecord g_rfoGrpI;
RfoGrpShareRecord g_rfoGrpISh;
FDocSPayRecord g_fDocSPay;
// Shared by FinAnl and TFinAnl, so loading a row of one overwrites the card, operation and sum of
// the other. The document code and id are not in the temporary list and have to be set before a
// row goes into FinAnl.
FinAnlRecord g_finAnl;

namespace {

// BnkDoc_RcdLnk2 means nothing without BnkDoc_DocLnk2. With 311, the value of kObligationDocCode,
// it refers to a financial obligation; with 525 the payment belongs to a group. The one index is
// on BnkDoc_Rcd, so finding documents by their link has no index to use.
MeroFD g_bnkFields[] = {
    StoredField("BnkDoc_Rcd", "Rcd", &g_bnkDoc.rcd, kInt32),
    StoredField("BnkDoc_CdDoc", "Код документа", &g_bnkDoc.cdDoc, kInt16),
    StoredField("BnkDoc_DocLnk2", "Тип второй связи", &g_bnkDoc.docLnk2, kInt16),
    StoredField("BnkDoc_RcdLnk2", "Rcd второй связи", &g_bnkDoc.rcdLnk2, kInt32),
    StoredField("BnkDoc_Stt", "Статус документа", &g_bnkDoc.stt, kInt8),
    StoredField("BnkDoc_JrnRcd", "Журнал", &g_bnkDoc.jrnRcd, kInt16),
    TextField("BnkDoc_DocNmr", "Номер документа", g_bnkDoc.docNmr),
    StoredField("BnkDoc_DocDat", "Дата документа", &g_bnkDoc.docDat, kDate),
    StoredField("BnkDoc_Sm", "Сумма", &g_bnkDoc.sm, kSum),
    StoredField("BnkDoc_CdSte", "Код площадки", &g_bnkDoc.cdSte, kInt32),
    StoredField("BnkDoc_KPKVK", "Источник финансирования", &g_bnkDoc.kpkvk, kInt32),
};
constexpr FieldList g_bnkList = FieldsOf(g_bnkFields);
constexpr uint8_t kBnkIndexes[] = {1, 1, Unique(1), 0};

// RfoGrp_Rcd, at position 5, is in none of the four indexes, although the items and shares refer
// to a group by it. The indexed ways to a group are the obligation, the payment document and the
// article.
MeroFD g_grpFields[] = {
    StoredField("RfoGrp_FinRcd", "Rcd фин обязательства", &g_rfoGrp.finRcd, kInt32),
    StoredField("RfoGrp_BnkRcd", "Rcd платежного документа", &g_rfoGrp.bnkRcd, kInt32),
    StoredField("RfoGrp_ArtRcd", "Rcd статьи", &g_rfoGrp.artRcd, kInt32),
    StoredField("RfoGrp_AnlRcd", "Rcd аналитической карточки", &g_rfoGrp.anlRcd, kInt64),
    StoredField("RfoGrp_Sm", "Сумма", &g_rfoGrp.sm, kSum),
    StoredField("RfoGrp_Rcd", "Rcd группы", &g_rfoGrp.rcd, kInt32),
};
// Indexes 1 and 2 hold the same two fields in opposite order: 0, 1 goes from an obligation to its
// payment documents, 1, 0 from a payment document to its obligations.
constexpr FieldList g_grpList = FieldsOf(g_grpFields);
// 1 FinRcd, BnkRcd; 2 BnkRcd, FinRcd; 3 FinRcd, ArtRcd; 4 ArtRcd.
constexpr uint8_t kGrpIndexes[] = {4, 1, Duplicates(2), 0, 1, 2, Duplicates(2), 1,
                                   0, 3, Duplicates(2), 0, 2, 4, Duplicates(1), 2};

// RfoGrp_Rcd is also the field name in RfoGrp and RfoGrpISh, but each table has its own descriptor
// and storage. Setting the group id in one buffer does not set it in the others, and a lookup by
// name has to start from the right table.
MeroFD g_grpItemFields[] = {
    StoredField("RfoGrp_Rcd", "Rcd группы", &g_rfoGrpI.grpRcd, kInt32),
    StoredField("RfoGrpI_RfoRcd", "Rcd фин обязательства", &g_rfoGrpI.rfoRcd, kInt32),
    StoredField("RfoGrpI_Sm", "Сумма", &g_rfoGrpI.sm, kSum),
};
// The group comes first in the key, so the items of a group lie together in index 1 and can be
// read by group id alone.
constexpr FieldList g_grpItemList = FieldsOf(g_grpItemFields);
// 1 group, financial obligation.
constexpr uint8_t kGrpItemIndexes[] = {1, 1, Duplicates(2), 0, 1};

// A share is keyed by group and KEKV and has no reference to a financial obligation, so a row
// gives the sum for the group and cannot be traced to one of its items.
MeroFD g_grpShareFields[] = {
    StoredField("RfoGrp_Rcd", "Rcd группы", &g_rfoGrpISh.grpRcd, kInt32),
    StoredField("RfoGrpISh_KEKRcd", "Rcd КЕКВ", &g_rfoGrpISh.kekRcd, kInt32),
    StoredField("RfoGrpISh_Sm", "Сумма", &g_rfoGrpISh.sm, kSum),
};
constexpr FieldList g_grpShareList = FieldsOf(g_grpShareFields);
// 1 group, KEKV.
constexpr uint8_t kGrpShareIndexes[] = {1, 1, Duplicates(2), 0, 1};

// The document is named by code and id together; the id alone may belong to documents of different
// kinds.
MeroFD g_payFields[] = {
    StoredField("FDocSPay_CdDoc", "Код документа", &g_fDocSPay.cdDoc, kInt16),
    StoredField("FDocSPay_Rcd", "Rcd документа", &g_fDocSPay.rcd, kInt32),
    StoredField("FDocSPay_Art", "Rcd статьи", &g_fDocSPay.art, kInt32),
    StoredField("FDocSPay_CdSpr", "Код справочника", &g_fDocSPay.cdSpr, kInt32),
    StoredField("FDocSPay_Sm", "Сумма", &g_fDocSPay.sm, kSum),
};
constexpr FieldList g_payList = FieldsOf(g_payFields);
// Index 1 is over fields 0 and 1, the document; index 2 over field 2, the article. Both allow
// duplicates: a payment of 100 split into 60 and 40 over two articles is two rows with the same
// document key.
constexpr uint8_t kPayIndexes[] = {2, 1, Duplicates(2), 0, 1, 2, Duplicates(1), 2};

// The card id is 64 bits wide, unlike the document and operation ids, and must not be passed
// through an int32_t.
MeroFD g_anlFields[] = {
    StoredField("FinAnl_CdDoc", "Код документа", &g_finAnl.cdDoc, kInt16),
    StoredField("FinAnl_DocRcd", "Rcd документа", &g_finAnl.docRcd, kInt32),
    StoredField("FinAnl_FlowRcd", "Id операции", &g_finAnl.flowRcd, kInt32),
    StoredField("FinAnl_RcdAnl", "Rcd аналитической карточки", &g_finAnl.rcdAnl, kInt64),
    StoredField("FinAnl_Sm", "Сумма", &g_finAnl.sm, kSum),
};
constexpr FieldList g_anlList = FieldsOf(g_anlFields);
// 1 CdDoc, DocRcd; 2 FlowRcd; 3 RcdAnl.
constexpr uint8_t kAnlIndexes[] = {3, 1, Duplicates(2), 0, 1, 2, Duplicates(1), 2, 3, Duplicates(1), 3};

// Takes three FinAnl descriptors in a new order, so positions differ: the card is field 3 in
// FinAnl and field 0 here. Index 1 is unique on it, which allows one row per card; a second amount
// for a card has to be added to its row, since another insert would break the key.
constexpr FieldList g_tAnlList = FieldsOf(g_anlFields[3], g_anlFields[2], g_anlFields[4]);
// 1 RcdAnl (unique); 2 FlowRcd.
constexpr uint8_t kTAnlIndexes[] = {2, 1, Unique(1), 0, 2, Duplicates(1), 1};

}  // namespace

TableDescr g_bnkDocRTable = TableDefinition("BnkDocR", "Реестр банковских документов", kTableFile, g_bnkList,
                                            "QZSRV:\\DAT\\BNKDOCR.DT", kBnkIndexes);
TableDescr g_rfoGrpTable = TableDefinition("RfoGrp", "Группы финансовых обязательств", kTableFile, g_grpList,
                                           "QZSRV:DAT\\RFOGRP.DT", kGrpIndexes);
TableDescr g_rfoGrpITable = TableDefinition("RfoGrpI", "Позиции групп финансовых обязательств", kTableFile,
                                            g_grpItemList, "QZSRV:DAT\\RFOGRPI.DT", kGrpItemIndexes);
TableDescr g_rfoGrpIShTable = TableDefinition("RfoGrpISh", "Шифры позиций групп финансовых обязательств", kTableFile,
                                              g_grpShareList, "QZSRV:DAT\\RFOGRPISH.DT", kGrpShareIndexes);
TableDescr g_fDocSPayTable = TableDefinition("FDocSPay", "Шифры платежа финансовых документов", kTableFile, g_payList,
                                             "QZSRV:\\DAT\\FDOCSPAY.DT", kPayIndexes);
TableDescr g_finAnlTable =
    TableDefinition("FinAnl", " Разноска аналитики", kTableFile, g_anlList, "QZSRV:\\DAT\\FINANL.DT", kAnlIndexes);
// Temporary, so it has no path; its rows use the g_finAnl buffer.
TableDescr g_tFinAnlTable =
    TableDefinition("TFinAnl", " Разноска аналитики", kTableTemporary, g_tAnlList, nullptr, kTAnlIndexes);

}  // namespace velta::obligations
