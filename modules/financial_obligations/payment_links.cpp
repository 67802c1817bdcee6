#include "payment_links.h"

#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/values.h"

namespace velta::brasko {

namespace {

using obligations::FieldOf;
using obligations::NamedQuery;
using obligations::Statement;

MeroFD* PaymentField() {
    static MeroFD* const field = FieldOf(obligations::g_bnkDocRTable, "BnkDoc_Rcd");
    return field;
}

// Runs a change statement on the pair and the extra parameters (set by the caller); the caller's
// values of the pair come back afterwards.
template <class... Extra>
void RunOnPair(const Statement& statement, int32_t payment, int32_t obligation, Extra*... extra) {
    rt::XPushFld(PaymentField());
    rt::XPushFld(&obligations::g_rubFinRcdField);
    obligations::g_bnkDoc.rcd = payment;
    obligations::g_rubFin.rcd = obligation;
    {
        NamedQuery query(statement, {PaymentField(), &obligations::g_rubFinRcdField, extra...}, {});
        query.Run();  // a failure is reported by the query; the caller goes on
    }
    rt::XPopFld(&obligations::g_rubFinRcdField);
    rt::XPopFld(PaymentField());
}

void UpdateBreakdown(const Statement& statement, MeroFD& signField, int8_t& sign, int32_t payment, int32_t obligation,
                     uint8_t value) {
    rt::XPushFld(&signField);
    sign = static_cast<int8_t>(value);
    RunOnPair(statement, payment, obligation, &signField);
    rt::XPopFld(&signField);
}

}  // namespace

uint8_t IsBnkInGrp(int32_t payment) {
    static MeroFD* const field = FieldOf(obligations::g_rfoGrpTable, "RfoGrp_BnkRcd");
    obligations::g_rfoGrp.bnkRcd = payment;
    NamedQuery query(sql::kPaymentGroup, {field}, {field});
    return query.Run() && query.Next() ? 1 : 0;
}

uint8_t IsBnkInOtherGrp(int32_t payment, int32_t obligation) {
    static int32_t paymentValue;
    static int32_t obligationValue;
    static MeroFD paymentField = obligations::StoredField("pBnkDoc_Rcd", nullptr, &paymentValue, obligations::kInt32);
    static MeroFD obligationField =
        obligations::StoredField("pRubFin_Rcd", nullptr, &obligationValue, obligations::kInt32);
    paymentValue = payment;
    obligationValue = obligation;
    NamedQuery query(sql::kPaymentOtherGroup, {&paymentField, &obligationField}, {&paymentField});
    return query.Run() && query.Next() ? 1 : 0;
}

uint8_t ReadBnkDocLnks(int32_t payment) {
    static MeroFD* const kind = FieldOf(obligations::g_bnkDocRTable, "BnkDoc_DocLnk2");
    static MeroFD* const linked = FieldOf(obligations::g_bnkDocRTable, "BnkDoc_RcdLnk2");
    obligations::g_bnkDoc.rcd = payment;
    NamedQuery query(sql::kPaymentLinks, {PaymentField()}, {kind, linked});
    return query.Run() && query.Next() ? 1 : 0;
}

bool SetBnkDocLnks(int32_t payment, int32_t linked, int16_t kind) {
    static MeroFD* const kindField = FieldOf(obligations::g_bnkDocRTable, "BnkDoc_DocLnk2");
    static MeroFD* const linkedField = FieldOf(obligations::g_bnkDocRTable, "BnkDoc_RcdLnk2");
    rt::XPushFld(PaymentField());
    rt::XPushFld(kindField);
    rt::XPushFld(linkedField);
    obligations::g_bnkDoc.rcd = payment;
    obligations::g_bnkDoc.docLnk2 = kind;
    obligations::g_bnkDoc.rcdLnk2 = linked;
    const bool ran = NamedQuery(sql::kSetPaymentLinks, {kindField, linkedField, PaymentField()}, {}).Run();
    rt::XPopFld(linkedField);
    rt::XPopFld(kindField);
    rt::XPopFld(PaymentField());
    return ran;
}

void DelRfoGrp(int32_t payment, int32_t obligation) { RunOnPair(sql::kDeleteGroup, payment, obligation); }

void UpdBnkDocSPay(int32_t payment, int32_t obligation, uint8_t sign) {
    static int8_t value;
    static MeroFD field = obligations::StoredField("spParam", nullptr, &value, obligations::kInt8);
    UpdateBreakdown(sql::kGroupOnPaymentKekv, field, value, payment, obligation, sign);
}

void UpdBnkDocAnl(int32_t payment, int32_t obligation, uint8_t sign) {
    static int8_t value;
    static MeroFD field = obligations::StoredField("spParam", nullptr, &value, obligations::kInt8);
    UpdateBreakdown(sql::kGroupOnPaymentCards, field, value, payment, obligation, sign);
}

void InsBnkDocAnl(int32_t payment, int32_t obligation, MeroFD* amount) {
    if (amount == nullptr)
        RunOnPair(sql::kCardsToPayment, payment, obligation);
    else
        RunOnPair(sql::kCardsToPaymentUpTo, payment, obligation, amount);
}

uint8_t CheckSumAfterConnect() {
    static int32_t article;
    static int64_t rest;
    static MeroFD articleField = obligations::StoredField("sKEK_Rcd", nullptr, &article, obligations::kInt32);
    static MeroFD restField = obligations::StoredField("TFDOCSPAY_SM", nullptr, &rest, obligations::kSum);
    NamedQuery query(sql::kSumAfterConnect, {&obligations::g_rubFinRcdField, PaymentField()},
                     {&articleField, &restField});
    if (!query.Run()) return 0;
    while (query.Next())
        if (rest < 0) return 1;
    return 0;
}

uint8_t f_IsBnkInGrp_(int32_t payment) { return IsBnkInGrp(payment); }

void f_UpdateRfoGrpEdit_(int32_t, int32_t, int32_t) {}

}  // namespace velta::brasko
