/*
 * Gathers a legal commitment's fields into the card that the script reads, and runs the script at
 * a chosen stage. FillRubRecDocCard ties card names to fields and has to come before the run.
 * RunRubRecPreScript then loads the day, its organisation and the commitment's working fields, so
 * they are current when the script starts. Both take the commitment from the shared RubRec buffer,
 * which the caller must have positioned.
 */
#include "commitment_card.h"

#include "commitment_exchange.h"
#include "commitment_header.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/lantem.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::obligations {
namespace {

rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;

MeroFD* Column(const char* name) { return FieldOf(g_rubRecTable, name); }
MeroFD* Working(const char* name) { return CommitmentField(name); }

}  // namespace

void ReadCardOrganisation() {
    // The descriptors are static because the constexpr list below is built from them.
    static MeroFD account = TextField("Uno60_BSch", nullptr, g_commitmentCard.bnkAccOu);
    static MeroFD cards = StoredField("Uno60_AnlCrd", nullptr, &g_commitmentCard.anlOu, kInt16);
    static constexpr FieldList fields = FieldsOf(account, cards);
    constexpr int32_t kOrganisationMode = 6;
    // Cleared before the read, so that an organisation for which nothing comes back does not show
    // the account and card file of the previous one.
    g_commitmentCard.bnkAccOu[0] = '\0';
    g_commitmentCard.anlOu = 0;
    f_ReadOu_(&g_rubD.ouRcd, Working("sRubD_OuNm"), 0, fields, 0, 0, kOrganisationMode, 0, 0, 0);
}

int FillRubRecDocCard(DocumentScript& script) {
    const CardEntry entries[] = {
        {"DC_CdOu", FieldOf(g_rubDTable, "RubD_OuRcd"), nullptr},
        {"DC_NmOu", Working("sRubD_OuNm"), nullptr},
        {"DC_BnkAccOu", Working("sDC_BnkAccOu"), nullptr},
        {"DC_RecDt", Column("RubRec_DtRub"), nullptr},
        {"DC_RecRcd", Column("RubRec_Rcd"), nullptr},
        {"DC_DcTp", Working("sRub_DcTpNum"), Working("sDC_DcTp")},
        {"DC_DcRcd", Working("sRub_DcRcd"), Working("sDC_DocRcd")},
        {"DC_OpRcd", Working("sRub_OpRcd"), Working("sDC_OpRcd")},
        {"DC_DocDate", Working("sRub_DcDate"), Working("sDC_DocDate")},
        {"DC_DcCd", Working("sRub_DcCd"), Working("sDC_DcCd")},
        {"DC_DcSm", Working("sRub_DcSm"), Working("sDC_DcSm")},
        {"DC_KAgNm", Working("sRub_KAgNm"), nullptr},
        {"DC_KAgRcd", Working("sRub_KAgRcd"), Working("sDC_KAgRcd")},
        {"DC_KAgCD", Working("sRub_KAgCd"), nullptr},
        {"DC_KAgEG", Working("sRub_KAgEg"), Working("sDC_KAgEG")},
        {"DC_Rest", Working("sRub_KEKVRestI"), Working("sDC_Rest")},
        {"DC_Paid", Working("sRub_KEKVPaidI"), Working("sDC_Paid")},
        {"DC_Predm", Working("sRub_Predm"), Working("sDC_Predm")},
        {"DC_Other", Working("sRub_Other"), Working("sDC_Other")},
        {"DC_ValidDt", Working("sRub_DtD"), Working("sDC_ValidDt")},
        {"DC_ValidDtBg", Working("sRub_DtDBg"), Working("sDC_ValidDtBg")},
        {"DC_GrpHd", Column("RubRec_GrpHd"), nullptr},
        {"DC_FlgClose", Column("RubRec_FlgCls"), Working("sDC_FlgClose")},
        {"DC_Grp", Column("RubRec_Grp"), nullptr},
        {"DC_AnlOU", Working("sDC_AnlOU"), nullptr},
        {"DC_PrZkp", Column("RubRec_PrZkp"), Working("sDC_PrZkp")},
    };
    script.Fill(&g_rubRec.rcd, entries);
    return 1;
}

int RunRubRecPreScript(DocumentScript& script, const Statement& kekvLines, ScriptStage stage) {
    // Without a script nothing can refuse, so the answer is to go on.
    if (!script.ready()) return 1;
    // ReadCardOrganisation and the date below take their values from g_rubD, so the day is loaded
    // first.
    rt::XLoadCurrent(&g_rubDTable);
    ReadCardOrganisation();
    g_rubRec.dtRub = g_rubD.date;
    g_commitmentHeader.dcTpNum = g_rubRec.dcTpNum;
    UobExchange(kekvLines, kExchangeTexts, kExchangeLoad);
    UobExchange(kekvLines, kExchangeDocument, kExchangeLoad);
    uint8_t refuse = 0;
    bool changed = false;
    const bool ran = script.Run(stage, &refuse, 0, changed);
    // A script that fails to run counts as a refusal: the answer is 1 only when it ran and left
    // refuse at 0.
    return ran && refuse == 0 ? 1 : 0;
}

}  // namespace velta::obligations
