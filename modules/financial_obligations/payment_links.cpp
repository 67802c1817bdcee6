/*
 * Runs the named statements that tie payments to obligations, in groups and in the payment's own
 * breakdown rows. Parameters travel through global record buffers or function-local statics: a
 * function stores its arguments there, binds the matching fields and runs the query. The group and
 * breakdown writes for a pair go through RunOnPair, which puts the caller's buffer values back,
 * while lookups such as IsBnkInGrp leave theirs changed. Only f_CreateRubFinLnk_ opens a
 * transaction here, so other callers that need several writes to stand together must open their
 * own.
 */
#include "payment_links.h"

#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {

namespace {

using obligations::FieldOf;
using obligations::NamedQuery;
using obligations::Statement;

// The lookup by name runs once, on the first call; BnkField and PayField repeat it each time.
MeroFD* PaymentField() {
    static MeroFD* const field = FieldOf(obligations::g_bnkDocRTable, "BnkDoc_Rcd");
    return field;
}

MeroFD* BnkField(const char* name) { return FieldOf(obligations::g_bnkDocRTable, name); }
MeroFD* PayField(const char* name) { return FieldOf(obligations::g_fDocSPayTable, name); }

// Runs a change statement on the pair and the extra parameters (set by the caller); the caller's
// values of the pair come back afterwards. False when the statement failed.
template <class... Extra>
bool RunOnPair(const Statement& statement, int32_t payment, int32_t obligation, Extra*... extra) {
    // Saved before the buffers are overwritten, and popped below in reverse order.
    rt::XPushFld(PaymentField());
    rt::XPushFld(&obligations::g_rubFinRcdField);
    obligations::g_bnkDoc.rcd = payment;
    obligations::g_rubFin.rcd = obligation;
    bool ran = false;
    {
        // The inner block ends the query before the pops, so it is destroyed while the fields
        // still hold the pair.
        NamedQuery query(statement, {PaymentField(), &obligations::g_rubFinRcdField, extra...}, {});
        ran = query.Run();
    }
    rt::XPopFld(&obligations::g_rubFinRcdField);
    rt::XPopFld(PaymentField());
    return ran;
}

// The statement's form without an amount, or the one that binds the amount field.
bool RunWithAmount(const Statement& plain, const Statement& withAmount, int32_t payment, int32_t obligation,
                   MeroFD* amount) {
    return amount == nullptr ? RunOnPair(plain, payment, obligation)
                             : RunOnPair(withAmount, payment, obligation, amount);
}

bool UpdateBreakdown(const Statement& statement, MeroFD& signField, int8_t& sign, int32_t payment, int32_t obligation,
                     uint8_t value) {
    rt::XPushFld(&signField);
    // Narrowing keeps zero apart from the rest: 0 stays 0 and 255 becomes -1, so a non-zero sign
    // still takes shares away.
    sign = static_cast<int8_t>(value);
    const bool ran = RunOnPair(statement, payment, obligation, &signField);
    rt::XPopFld(&signField);
    return ran;
}

}  // namespace

uint8_t IsBnkInGrp(int32_t payment) {
    static MeroFD* const field = FieldOf(obligations::g_rfoGrpTable, "RfoGrp_BnkRcd");
    obligations::g_rfoGrp.bnkRcd = payment;
    // One field is both parameter and result, so a found row writes the payment back over itself.
    NamedQuery query(sql::kPaymentGroup, {field}, {field});
    return query.Run() && query.Next() ? 1 : 0;
}

uint8_t IsBnkInOtherGrp(int32_t payment, int32_t obligation) {
    // Own storage instead of the record buffers, so the check leaves BnkDoc_Rcd and RubFin_Rcd as
    // the caller had them.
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
    obligations::g_bnkDoc.rcd = payment;
    // The link columns land in the record buffer, over what was there; read them only after a 1.
    NamedQuery query(sql::kPaymentLinks, {PaymentField()}, {BnkField("BnkDoc_DocLnk2"), BnkField("BnkDoc_RcdLnk2")});
    return query.Run() && query.Next() ? 1 : 0;
}

bool SetBnkDocLnks(int32_t payment, int32_t linked, int16_t kind) {
    MeroFD* const kindField = BnkField("BnkDoc_DocLnk2");
    MeroFD* const linkedField = BnkField("BnkDoc_RcdLnk2");
    rt::XPushFld(PaymentField());
    rt::XPushFld(kindField);
    rt::XPushFld(linkedField);
    obligations::g_bnkDoc.rcd = payment;
    obligations::g_bnkDoc.docLnk2 = kind;
    obligations::g_bnkDoc.rcdLnk2 = linked;
    bool ran = false;
    {
        // The statement takes the kind before the linked record, the reverse of this function's
        // arguments.
        NamedQuery query(sql::kSetPaymentLinks, {PaymentField(), kindField, linkedField}, {});
        ran = query.Run();
    }
    rt::XPopFld(linkedField);
    rt::XPopFld(kindField);
    rt::XPopFld(PaymentField());
    return ran;
}

bool DeleteFDocSPay(int16_t kind, int32_t document, int32_t article) {
    MeroFD* const articleField = PayField("FDocSPay_Art");
    // Only the article is put back; DistributeBnkDocSPay, which gets here once per carried line,
    // guards the whole record buffer itself.
    rt::XPushFld(articleField);
    obligations::g_fDocSPay.cdDoc = kind;
    obligations::g_fDocSPay.rcd = document;
    obligations::g_fDocSPay.art = article;
    bool ran = false;
    {
        NamedQuery query(sql::kDeleteKekvRows, {PayField("FDocSPay_Rcd"), PayField("FDocSPay_CdDoc"), articleField},
                         {});
        ran = query.Run();
    }
    rt::XPopFld(articleField);
    return ran;
}

int32_t CountBnkDocAnl(int32_t payment) {
    static int32_t count;
    static MeroFD countField = obligations::StoredField("pCntAnlRec", nullptr, &count, obligations::kInt32);
    MeroFD* const documentField = FieldOf(obligations::g_finAnlTable, "FinAnl_DocRcd");
    obligations::g_finAnl.docRcd = payment;
    NamedQuery query(sql::kCountPaymentCards, {documentField}, {&countField});
    // Next is called for its effect alone: it fetches the count into the static through
    // countField.
    if (query.Run()) query.Next();
    return count;
}

bool DelRfoGrp(int32_t payment, int32_t obligation) { return RunOnPair(sql::kDeleteGroup, payment, obligation); }

bool UpdBnkDocSPay(int32_t payment, int32_t obligation, uint8_t sign) {
    static int8_t value;
    static MeroFD field = obligations::StoredField("spParam", nullptr, &value, obligations::kInt8);
    return UpdateBreakdown(sql::kGroupOnPaymentKekv, field, value, payment, obligation, sign);
}

bool UpdBnkDocAnl(int32_t payment, int32_t obligation, uint8_t sign) {
    static int8_t value;
    static MeroFD field = obligations::StoredField("spParam", nullptr, &value, obligations::kInt8);
    return UpdateBreakdown(sql::kGroupOnPaymentCards, field, value, payment, obligation, sign);
}

bool InsBnkDocSPay(int32_t payment, int32_t obligation, MeroFD* amount) {
    return RunWithAmount(sql::kKekvToPayment, sql::kKekvToPaymentUpTo, payment, obligation, amount);
}

bool InsBnkDocAnl(int32_t payment, int32_t obligation, MeroFD* amount) {
    return RunWithAmount(sql::kCardsToPayment, sql::kCardsToPaymentUpTo, payment, obligation, amount);
}

bool InsRfoGrpSPay(int32_t payment, int32_t obligation, MeroFD* amount) {
    return RunWithAmount(sql::kKekvGroupRows, sql::kKekvGroupRowsFrom, payment, obligation, amount);
}

bool InsRfoGrpAnl(int32_t payment, int32_t obligation, MeroFD* amount) {
    return RunWithAmount(sql::kCardGroupRows, sql::kCardGroupRowsFrom, payment, obligation, amount);
}

// Takes the amounts the payment already holds, so with no kind-1 KEKV rows there is nothing to
// copy; InsRfoGrpSPay works from the obligation's rests instead.
bool CopyBnkDocSPayToGrp(int32_t payment, int32_t obligation) {
    return RunOnPair(sql::kKekvGroupRowsCopied, payment, obligation);
}

bool CopyBnkDocAnlToGrp(int32_t payment, int32_t obligation) {
    return RunOnPair(sql::kCardGroupRowsCopied, payment, obligation);
}

uint8_t CheckSumAfterConnect() {
    static int32_t article;
    static int64_t rest;
    static MeroFD articleField = obligations::StoredField("sKEK_Rcd", nullptr, &article, obligations::kInt32);
    static MeroFD restField = obligations::StoredField("TFDOCSPAY_SM", nullptr, &rest, obligations::kSum);
    // The pair is taken from the buffers as they stand, so BnkDoc_Rcd and RubFin_Rcd must be set
    // first.
    NamedQuery query(sql::kSumAfterConnect, {&obligations::g_rubFinRcdField, PaymentField()},
                     {&articleField, &restField});
    if (!query.Run()) return 0;
    // A line drawn down to exactly 0 passes: rests of 40 and 0 answer 0, and a further -5 answers
    // 1.
    while (query.Next())
        if (rest < 0) return 1;
    return 0;
}

uint8_t f_IsBnkInGrp_(int32_t payment) { return IsBnkInGrp(payment); }

void f_UpdateRfoGrpEdit_(int32_t, int32_t, int32_t) {}

void f_CreateRubFinLnk_(int32_t payment, int32_t obligation) {
    rt::TableTransaction transaction(&obligations::g_rfoGrpTable);
    // Without an amount both steps work from the full unpaid rests. A failed first step skips the
    // second, and leaving without Commit stores neither.
    if (transaction.IsOpen() && InsRfoGrpSPay(payment, obligation) && InsBnkDocAnl(payment, obligation))
        transaction.Commit();
}

}  // namespace velta::brasko
