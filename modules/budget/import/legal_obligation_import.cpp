/*
 * Turns one file record at a time into a register day, a legal obligation and its KEKV line.
 * `ImportRubRec` passes `ImportRecord` to the shared run, which calls it per record inside a
 * savepoint. The steps talk through shared state: the layout's storage, reached through `Record`,
 * and the table rows `g_rubD`, `g_rubRec` and `g_rubKekv`. Their order is fixed, because the
 * obligation takes the id of the register day and the KEKV line takes the id of the obligation. A
 * failed check refuses the record, while a failed write of one of the three rows ends the run.
 */
#include "legal_obligation_import.h"

#include "Quilmar_statements.h"
#include "commitment_card.h"
#include "import_layouts.h"
#include "layout_values.h"
#include "new_partner.h"
#include "obligation_run.h"
#include "obligation_tables.h"
#include "velta/dates.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

namespace ob = obligations;
using ob::Bilingual;

// The Russian text comes first and the Ukrainian second. These are the protocol lines of
// `CheckRubRecImp`; a missing account text is reported earlier, by `ResolveAccountingObject`.
constexpr Bilingual kNoObject = {"Не найден объект учета.", "Не знайдено об'єкт обліку."};
constexpr Bilingual kNoKekv = {"Не задан код КЕКВ(Разноска по шифрам).", "Не задано Код КЕКВ(Разноска по шифрам)."};
constexpr Bilingual kNoRegisterDate = {"Не задано дата реестра .", "Не задано дату реєстру."};
constexpr Bilingual kNoRegisterNumber = {"Не задан номер реестра.", "Не задано номер реєстру."};
constexpr Bilingual kNoDocumentCode = {"Не задан Код документа.", "Не задано код документу."};
constexpr Bilingual kNoSum = {"Не задана сумма юридической обязанности.", "Не задано суму юридичного зобов'язання."};

constexpr ob::Statement kRegisterDay = sql::Named("qImpRegisterDay");
// This statement and the next are alternatives, chosen by the user's settings. Both, like the
// invoice and account statements, are run with the same three parameters: document date, code and
// sum.
constexpr ob::Statement kContractByNumber = sql::Named("qImpContractByNumber");
constexpr ob::Statement kContractByOuterNumber = sql::Named("qImpContractByOuterNumber");
constexpr ob::Statement kStoreInvoice = sql::Named("qImpStoreInvoice");
constexpr ob::Statement kAccount = sql::Named("qImpAccount");
constexpr ob::Statement kPartner = sql::Named("qPartner");
constexpr ob::Statement kKekv = sql::Named("qImpKekv");
constexpr ob::Statement kKekvZeros = sql::Named("qImpKekvZeros");
constexpr ob::Statement kDeletableCommitments = sql::Named("qImpDeletableCommitments");
constexpr ob::Statement kDeleteCommitmentLines = sql::Named("qImpDeleteCommitmentLines");
constexpr ob::Statement kDeleteCommitment = sql::Named("qImpDeleteCommitment");

// Type codes the importer itself stores when it finds a contract or an account document; they
// replace the type the file gave.
constexpr uint8_t kContract = 9;
constexpr uint8_t kAccountDocument = 16;
constexpr uint8_t kImportedFlag = 0x02;  // bit 1 of RubRec_Vc
constexpr size_t kDocCodeChars = 100;
constexpr size_t kKekvChars = 70;
constexpr size_t kEdrpouChars = 15;

// The _RUBFD07 fields, found once.
struct LegalRecord {
    char* dcCd;
    uint16_t* dcDate;
    // Input and output: the file may give the id of the basis document, and when it is 0
    // `FindBasisDocument` writes the id it finds here.
    int32_t* dcRcd;
    uint8_t* dcTpCd;
    uint16_t* dtBeg;
    uint16_t* dtEnd;
    // Input and output as well: `ResolveAccountingObject` fills it from the account text when the
    // file gives 0.
    int32_t* idOu;
    char* kagCd;
    char* kagEg;
    char* kagNm;
    int64_t* kekvOwp;
    char* other;
    char* predm;
    uint8_t* prZpk;
    uint8_t* ptnType;
    uint16_t* rDate;
    int32_t* rn;
    int32_t* shn;
    char* shOu;
    char* shRz;
    int64_t* sm;
};

LegalRecord& Record() {
    // The fields are looked up by name once, at the first call. The pointers stay good because the
    // layout is a static object. Each C++ type here has to fit the row's type in the table
    // (uint16_t for a date, int64_t for a sum), since the cast in `LayoutValue` checks nothing.
    static LegalRecord record = [] {
        ob::ImportLayout& l = LegalObligationFields();
        return LegalRecord{LayoutText(l, "IREC_DCCD"),
                           LayoutValue<uint16_t>(l, "IREC_DCDATE"),
                           LayoutValue<int32_t>(l, "IREC_DCRCD"),
                           LayoutValue<uint8_t>(l, "IREC_DCTPCD"),
                           LayoutValue<uint16_t>(l, "IREC_DTBEG"),
                           LayoutValue<uint16_t>(l, "IREC_DTEND"),
                           LayoutValue<int32_t>(l, "IREC_IDOU"),
                           LayoutText(l, "IREC_KAGCD"),
                           LayoutText(l, "IREC_KAGEG"),
                           LayoutText(l, "IREC_KAGNM"),
                           LayoutValue<int64_t>(l, "IREC_KEKVOWP"),
                           LayoutText(l, "IREC_OTHER"),
                           LayoutText(l, "IREC_PREDM"),
                           LayoutValue<uint8_t>(l, "IREC_PRZPK"),
                           LayoutValue<uint8_t>(l, "IREC_PtnType"),
                           LayoutValue<uint16_t>(l, "IREC_RDATE"),
                           LayoutValue<int32_t>(l, "IREC_RN"),
                           LayoutValue<int32_t>(l, "IREC_SHN"),
                           LayoutText(l, "IREC_SHOU"),
                           LayoutText(l, "IREC_SHRZ"),
                           LayoutValue<int64_t>(l, "IREC_SM")};
    }();
    return record;
}

MeroFD* RubRecField(const char* name) { return ob::FieldOf(ob::g_rubRecTable, name); }
MeroFD* RubDField(const char* name) { return ob::FieldOf(ob::g_rubDTable, name); }

// The register day of the record's number, date and accounting object, made when there is none;
// false when it could not be written.
bool FindOrAddRegisterDay(int16_t object) {
    // The lookup writes the id it finds straight into `g_rubD`, and an insert works on the same
    // row, so either way `g_rubD` describes the day that the obligation and its KEKV line refer to
    // next.
    const LegalRecord& in = Record();
    ob::RubDRecord& day = ob::g_rubD;
    day = {};
    day.nmr = *in.rn;
    day.date = *in.rDate;
    day.ouRcd = object;
    if (RunStatement(kRegisterDay, {RubDField("RubD_Nmr"), RubDField("RubD_Date"), RubDField("RubD_OuRcd")},
                     {RubDField("RubD_Rcd")}))
        return true;
    // Only a new row needs the year; it is derived from the register date, which the checks have
    // already required.
    day.year = static_cast<int16_t>(XYear(day.date));
    return InsertRow(ob::g_rubDTable);
}

// The basis document (a contract, a store invoice, an account) of the record's code, date and sum,
// with its counterparty; without one, the counterparty of the EDRPOU code, made when unknown.
int32_t FindBasisDocument() {
    // Uses `g_rubRec` merely as a holder for the search parameters; `WriteObligation` clears the
    // row before filling it for the insert.
    LegalRecord& in = Record();
    ob::RubRecRecord& row = ob::g_rubRec;
    rt::XStrCopy(row.dcCd, in.dcCd, kDocCodeChars);
    row.dcDate = *in.dcDate;
    row.dcSm = *in.sm;
    rt::XStrCopy(row.kAgNm, in.kagNm, sizeof row.kAgNm / kBytesPerChar);
    int32_t partner = 0;
    // An id given by the file is taken as it stands: no lookup runs, no counterparty is made and
    // the type code stays the file's.
    if (*in.dcRcd != 0) return partner;
    MeroFD found = DataField("IREC_DCRCD", in.dcRcd, kTypeInt32);
    MeroFD foundType = DataField("IREC_DCTPCD", in.dcTpCd, ob::kLayoutByte);
    MeroFD partnerField = DataField("Ptn_Rcd", &partner, kTypeInt32);
    const auto finds = [&](const ob::Statement& statement, std::initializer_list<MeroFD*> results) {
        return RunStatement(statement,
                            {RubRecField("RubRec_DcDate"), RubRecField("RubRec_DcCd"), RubRecField("RubRec_DcSm")},
                            results) &&
               *in.dcRcd != 0;
    };
    // The searches run in the order contract, store invoice, account, and the first one to give a
    // non-zero id wins. A hit writes that id into the record itself through `found`.
    if (finds(ContractsByOuterNumber() ? kContractByOuterNumber : kContractByNumber, {&found, &partnerField})) {
        *in.dcTpCd = kContract;
        return partner;
    }
    // An invoice gives its own type.
    if (finds(kStoreInvoice, {&found, &foundType, &partnerField})) return partner;
    if (finds(kAccount, {&found, &partnerField})) {
        *in.dcTpCd = kAccountDocument;
        return partner;
    }
    // A search counts as failed also when its row carries the id 0, and such a row may have filled
    // `partner`; it is reset so that the EDRPOU lookup decides alone.
    partner = 0;
    char edrpou[TextBytes(kEdrpouChars)];
    rt::XStrCopy(edrpou, in.kagEg, kEdrpouChars);
    MeroFD edrpouField = DataField("Ptn_CdOKPO", edrpou, kTypeText, kEdrpouChars);
    // Without an EDRPOU code there is nothing to search by, so a new counterparty is made at once
    // from the file's code, name and type.
    if (edrpou[0] != '\0') RunStatement(kPartner, {&edrpouField}, {&partnerField});
    if (partner == 0) {
        decl::dezorav::NewPartnerRecord made{};
        FillNewPartner(made, in.kagCd, in.kagNm, *in.ptnType, in.kagEg);
        partner = WriteNewPartner(made);
    }
    // With no basis document found, the type code the file gave is dropped and the obligation is
    // stored with type 0.
    if (*in.dcRcd == 0) *in.dcTpCd = 0;
    return partner;
}

bool WriteObligation(int16_t object, int32_t partner) {
    const LegalRecord& in = Record();
    const SystemInfo& info = rt::XSystemInfo();
    ob::RubRecRecord& row = ob::g_rubRec;
    ob::RubKekvRecord& line = ob::g_rubKekv;
    // Both rows are cleared together, which removes the search values and whatever the previous
    // record left. The prepayment then goes into the KEKV line here, so `WriteKekvLine` must not
    // clear that row again.
    row = {};
    line = {};
    row.dcRcd = *in.dcRcd;
    line.owP = *in.kekvOwp;
    row.dcTpNum = static_cast<int8_t>(*in.dcTpCd);
    row.cdUsr = static_cast<int32_t>(info.user);
    row.kAgRcd = partner;
    row.rcdOu = object;
    row.dRcd = ob::g_rubD.rcd;
    row.cdDoc = ob::kCommitmentDocCode;
    row.vc |= kImportedFlag;
    row.dtRub = ob::g_rubD.date;
    row.cdSte = static_cast<int32_t>(info.site);
    // The row is zeroed at this point, so a value the file leaves out stays empty or 0 in the
    // obligation.
    CopyIfGiven(row.dcCd, in.dcCd);
    CopyIfGiven(row.dcDate, *in.dcDate);
    CopyIfGiven(row.dcSm, *in.sm);
    CopyIfGiven(row.kAgEg, in.kagEg);
    CopyIfGiven(row.kAgNm, in.kagNm);
    CopyIfGiven(row.prZkp, *in.prZpk);
    CopyIfGiven(row.predm, in.predm);
    CopyIfGiven(row.dtDBg, *in.dtBeg);
    CopyIfGiven(row.dtD, *in.dtEnd);
    CopyIfGiven(row.other, in.other);
    return InsertRow(ob::g_rubRecTable);
}

// The record's KEKV of the dictionary, else the code of four zeros, else 0.
int32_t KekvOf(const char* code) {
    int32_t kekv = 0;
    char text[TextBytes(kKekvChars)];
    rt::XStrCopy(text, code, kKekvChars);
    rt::XStrTrim(text);
    MeroFD codeField = DataField("SprSP_Cd", text, kTypeText, kKekvChars);
    MeroFD result = DataField("SprSP_Rcd", &kekv, kTypeInt32);
    // A lookup without a result leaves `kekv` at 0, and that is what sends the search on to the
    // zero code. A code of zeros only has been emptied by the checks, so it is searched for as an
    // empty text.
    RunStatement(kKekv, {&codeField}, {&result});
    if (kekv == 0) RunStatement(kKekvZeros, {}, {&result});
    return kekv;
}

// Completes the row `WriteObligation` began and must follow it, since `g_rubRec.rcd` is the new
// obligation's id. The whole sum of the obligation goes onto this single line.
bool WriteKekvLine(int16_t object) {
    const LegalRecord& in = Record();
    ob::RubKekvRecord& line = ob::g_rubKekv;
    line.kekRcd = KekvOf(in.shRz);
    line.recRcd = ob::g_rubRec.rcd;
    line.dRcd = ob::g_rubD.rcd;
    line.rcdOu = object;
    if (*in.shn != 0) line.kekNpp = static_cast<int16_t>(*in.shn);
    line.kekSm = ob::g_rubRec.dcSm;
    return InsertRow(ob::g_rubKekvTable);
}

RecordOutcome ImportRecord() {
    LegalRecord& in = Record();
    const bool ok = ResolveAccountingObject(*in.idOu, in.shOu);
    rt::XStrTrim(in.kagEg);
    // Without an account text the other checks are skipped, so the protocol gets just that one
    // line for the record.
    if (!ok || CheckRubRecImp() == 0) return RecordOutcome::kRefused;
    // The tables hold the object as 16 bits. An id such as 65536 passes the check for 0 but
    // becomes 0 in the cast, which is why the value is tested again.
    const auto object = static_cast<int16_t>(*in.idOu);
    if (object == 0) return RecordOutcome::kRefused;
    if (!FindOrAddRegisterDay(object)) return RecordOutcome::kWriteFailed;
    const int32_t partner = FindBasisDocument();
    if (!WriteObligation(object, partner) || !WriteKekvLine(object)) return RecordOutcome::kWriteFailed;
    return RecordOutcome::kWritten;
}

// Obligations neither posted nor under financial obligations go, each with its KEKV lines.
bool DeleteUnreferencedCommitments() {
    // The braces follow the member order of `UnreferencedRows`. It keeps references to the
    // statements, which are constants of this file and so outlive the call.
    return DeleteUnreferenced(
        {kDeletableCommitments, "RubRec_Rcd", ob::kCommitmentDocCode, kDeleteCommitmentLines, kDeleteCommitment});
}

}  // namespace

uint8_t CheckRubRecImp() {
    const LegalRecord& in = Record();
    RecordChecks check;
    // The object is tested after the account lookup, so a 0 here means that neither the file nor
    // the account gave one. The checks do not stop at the first failure: a record without date and
    // sum gets two lines.
    check(*in.idOu == 0, kNoObject);
    check(in.shRz[0] == '\0', kNoKekv);
    check(*in.rDate == 0, kNoRegisterDate);
    check(*in.rn == 0, kNoRegisterNumber);
    check(in.dcCd[0] == '\0', kNoDocumentCode);
    check(*in.sm == 0, kNoSum);
    if (check.Passed()) ClearZeroCodes({in.shOu, in.dcCd, in.kagCd, in.kagEg, in.kagNm, in.shRz});
    return check.Passed() ? 1 : 0;
}

uint16_t ImportRubRec(void* data, int32_t* count, uint8_t mode) {
    rt::XPart(&ob::g_rubRecTable, 0, __FILE_NAME__, __LINE__);
    rt::XPart(&ob::g_rubKekvTable, 0, __FILE_NAME__, __LINE__);
    return RunObligationImport(BudgetImport::kLegalObligations, data, count, mode, DeleteUnreferencedCommitments, [] {
        // The type code may have been overwritten by the basis document search, so it is zeroed
        // after the record whatever the outcome, and the next record does not start with it.
        const RecordOutcome outcome = ImportRecord();
        *Record().dcTpCd = 0;
        return outcome;
    });
}

}  // namespace velta::budget
