/*
 * Turns each accepted record of the file into one financial obligation row and one distribution
 * line. ImportRubFin hands ImportRecord and the deletion routine to RunObligationImport as
 * callbacks. ImportRecord works in a fixed order: accounting object, checks, counterparty, legal
 * obligation, sum limit, writing. The steps share state: they read the file's values through
 * Record(), and FindCommitment leaves the legal obligation's key in g_rubRec, from where
 * WithinBasisSum and WriteObligation take it, so neither may run before it.
 */
#include "financial_obligation_import.h"

#include "Quilmar_statements.h"
#include "import_layouts.h"
#include "layout_values.h"
#include "new_partner.h"
#include "obligation_run.h"
#include "obligation_tables.h"
#include "open_for_scope.h"
#include "velta/dates.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

namespace ob = obligations;
namespace dezorav = decl::dezorav;
using ob::Bilingual;

// From here to kNoBankCode the Russian text comes first and the Ukrainian second.
constexpr Bilingual kNoObject = {"Не найден объект учета.", "Не знайдено об'єкт обліку."};
constexpr Bilingual kNoDocumentNumber = {"Не задан номер документа юр.обязательства.",
                                         "Не задано номер документа фін. зоб."};
constexpr Bilingual kNoDocumentDate = {"Не задана дата документа юр.об.", "Не задано дату документу юр. зоб."};
constexpr Bilingual kNoRegNumber = {"Не задан номер документа фин. об.", "Не задано номер документа фін. зоб."};
constexpr Bilingual kNoRegDate = {"Не задана дата документа фин. об.", "Не задано дату документа фін.зоб."};
constexpr Bilingual kNoRegisterDate = {"Не задана дата реестра фин. об.", "Не задано дату реєстру фін.зоб."};
constexpr Bilingual kNoRegisterNumber = {"Не задан номер реестра фин. об.", "Не задано номер реєстру фін. зоб."};
constexpr Bilingual kNoEdrpou = {"Не задан ЕГРПОУ контрагента", "Не задано ЄДРПОУ контрагента"};
constexpr Bilingual kNoKekv = {"Не задан код КЕКВ(разноска по шифрам)", "Не задано код КЕКВ(Рознесення за шифрами)"};
constexpr Bilingual kNoSum = {"Не задана сумма фин. об.", "Не задано суму фін. зоб."};
constexpr Bilingual kNoBankCode = {"Добавление контрагента: не задан код банка.",
                                   "Додавання контрагента: не заданий код банку."};
constexpr Bilingual kNoCommitment = {"Не найдено юр. об.", "Не найдено юр. об."};
constexpr Bilingual kOverCommitment = {"Сума фин. об. превышает суму документа-основания юр. об.",
                                       "Сума фин. об. превышает суму документа-основания юр. об."};

// The three counterparty lookups are tried in this order: by code, by EDRPOU with the account, by
// EDRPOU alone.
constexpr ob::Statement kPartnerByCode = sql::Named("qImpPartnerByCode");
constexpr ob::Statement kPartnerByAccount = sql::Named("qImpPartnerByAccount");
constexpr ob::Statement kPartnerByEdrpou = sql::Named("qImpPartnerByEdrpou");
constexpr ob::Statement kCommitmentLine = sql::Named("qImpCommitmentLine");
constexpr ob::Statement kCommitmentSums = sql::Named("qImpCommitmentSums");
constexpr ob::Statement kPartnerAccount = sql::Named("qImpPartnerAccount");
constexpr ob::Statement kDeletableObligations = sql::Named("qImpDeletableObligations");
constexpr ob::Statement kDeleteObligationLines = sql::Named("qImpDeleteObligationLines");
constexpr ob::Statement kDeleteObligation = sql::Named("qImpDeleteObligation");

constexpr const char* kPlaceholderBank = "???????CLIENT-BANK???????";
constexpr size_t kKekvChars = 70;
// The basis sum and the sum already taken are fetched with the same decimals, so WithinBasisSum
// can compare them as plain integers.
constexpr uint8_t kSumDecimals = 6;
constexpr size_t kAccountChars = 30;

// The _RUBFD08 fields, found once.
struct FinancialRecord {
    // The members point into the layout's storage and are not copies, so they show whichever
    // record is loaded at the moment, and a write through them changes the layout's value.
    char* bnkCd;
    char* bnkN;
    uint16_t* date;
    char* dcCd;
    uint16_t* dcDate;
    uint8_t* dcTpCd;
    uint16_t* dtD;
    int32_t* idOu;
    char* kagCd;
    char* kagEg;
    char* kagNm;
    uint8_t* mskPrsD;
    uint8_t* ptnType;
    uint16_t* rDate;
    char* regNum;
    uint16_t* rgDocDt;
    int32_t* rn;
    int32_t* shn;
    char* shOu;
    char* shRz;
    char* sht;
    int64_t* sm;
    int64_t* smOwp;
    uint8_t* zprPbk;
};

// The lambda runs on the first call only. It fills the struct by position, so the names must
// follow the order of the members: two swapped names of the same type would still compile and
// would exchange their values.
FinancialRecord& Record() {
    static FinancialRecord record = [] {
        ob::ImportLayout& l = FinancialObligationFields();
        return FinancialRecord{LayoutText(l, "IFIN_BnkCd"),
                               LayoutText(l, "IFIN_BnkN"),
                               LayoutValue<uint16_t>(l, "IFIN_Date"),
                               LayoutText(l, "IFIN_DCCD"),
                               LayoutValue<uint16_t>(l, "IFIN_DCDATE"),
                               LayoutValue<uint8_t>(l, "IFIN_DCTPCD"),
                               LayoutValue<uint16_t>(l, "IFIN_DtD"),
                               LayoutValue<int32_t>(l, "IFIN_IDOU"),
                               LayoutText(l, "IFIN_KAGCD"),
                               LayoutText(l, "IFIN_KAGEG"),
                               LayoutText(l, "IFIN_KAGNM"),
                               LayoutValue<uint8_t>(l, "IFIN_MskPrsD"),
                               LayoutValue<uint8_t>(l, "IFIN_PtnType"),
                               LayoutValue<uint16_t>(l, "IFIN_RDATE"),
                               LayoutText(l, "IFIN_RegNum"),
                               LayoutValue<uint16_t>(l, "IFIN_RgDocDt"),
                               LayoutValue<int32_t>(l, "IFIN_RN"),
                               LayoutValue<int32_t>(l, "IFIN_SHN"),
                               LayoutText(l, "IFIN_SHOU"),
                               LayoutText(l, "IFIN_SHRZ"),
                               LayoutText(l, "IFIN_Sht"),
                               LayoutValue<int64_t>(l, "IFIN_SM"),
                               LayoutValue<int64_t>(l, "IFIN_SMOwp"),
                               LayoutValue<uint8_t>(l, "IFIN_ZprPbk")};
    }();
    return record;
}

// The record's counterparty as the lookups give it; a new one of the file's code and name.
struct Partner {
    // Zero means not found; the lookups and the creation of a counterparty are judged by this key.
    int32_t rcd = 0;
    char cd[TextBytes(30)] = "";
    char cdOkpo[TextBytes(15)] = "";
    char nmSh[TextBytes(50)] = "";
};

// The counterparty of the file's code, else the one of its EDRPOU code with its account; true when found.
bool FindPartner(Partner& partner) {
    const FinancialRecord& in = Record();
    char account[TextBytes(kAccountChars)];
    CopyText(account, in.sht);
    // The fields serve as parameters and as results at once: results[1] carries the file's code
    // into the first search and is also in the list that receives the stored row. Changing the
    // order of this array changes what the indexes below mean.
    MeroFD results[] = {DataField("Ptn_Rcd", &partner.rcd, kTypeInt32), DataField("Ptn_Cd", partner.cd, kTypeText, 30),
                        DataField("Ptn_CdOKPO", partner.cdOkpo, kTypeText, 15),
                        DataField("Ptn_NmSh", partner.nmSh, kTypeText, 50)};
    MeroFD accountField = DataField("Ptn_SchRch", account, kTypeText, kAccountChars);
    if (in.kagCd[0] != '\0') {
        CopyText(partner.cd, in.kagCd);
        RunStatement(kPartnerByCode, {&results[1]}, {&results[0], &results[1], &results[2], &results[3]});
        if (partner.rcd != 0) return true;
    }
    CopyText(partner.cdOkpo, in.kagEg);
    // Both values are needed here. With an empty account the search is skipped, and
    // FindOrMakePartnerWithAccount then tries the EDRPOU code alone.
    if (in.kagEg[0] != '\0' && in.sht[0] != '\0')
        RunStatement(kPartnerByAccount, {&results[2], &accountField},
                     {&results[0], &results[1], &results[2], &results[3]});
    return partner.rcd != 0;
}

// A 2 in either setting selects kind 0, the search by code. Otherwise any nonzero bankSearch gives
// kind 1 and a zero gives kind 0. So bankSearch 1 with bankCodeSearch 0 gives 1, while bankSearch
// 1 with bankCodeSearch 2 gives 0.
int BankSearchKind() {
    constexpr uint8_t kByCode = 2;
    const SystemInfo& info = rt::XSystemInfo();
    if (info.bankSearch == kByCode || info.bankCodeSearch == kByCode) return 0;
    return info.bankSearch != 0 ? 1 : 0;
}

// The counterparty of the EDRPOU code alone, or a new one; its bank and account registered. A new
// counterparty without a bank code is reported and stays, the record going no further; one that
// cannot be written fails the record.
RecordOutcome FindOrMakePartnerWithAccount(Partner& partner) {
    const FinancialRecord& in = Record();
    CopyText(partner.cdOkpo, in.kagEg);
    MeroFD results[] = {DataField("Ptn_Rcd", &partner.rcd, kTypeInt32), DataField("Ptn_Cd", partner.cd, kTypeText, 30),
                        DataField("Ptn_CdOKPO", partner.cdOkpo, kTypeText, 15),
                        DataField("Ptn_NmSh", partner.nmSh, kTypeText, 50)};
    RunStatement(kPartnerByEdrpou, {&results[2]}, {&results[0], &results[1], &results[2], &results[3]});
    // Serves a found counterparty as well as a new one, because the bank and account step below
    // takes its values from this record in both cases.
    dezorav::NewPartnerRecord record{};
    CopyText(record.account, in.sht);
    if (partner.rcd != 0) {
        // A found counterparty is described by its stored code and name, a new one by those of the
        // file.
        FillNewPartner(record, partner.cd, partner.nmSh, *in.ptnType, partner.cdOkpo);
        // CreatePtnAndBank gets the counterparty's key through a pointer to this member, so the
        // key found by the lookup has to be put here.
        record.id = partner.rcd;
    } else {
        FillNewPartner(record, in.kagCd, in.kagNm, *in.ptnType, partner.cdOkpo);
        partner.rcd = WriteNewPartner(record);
        if (partner.rcd == 0) return RecordOutcome::kWriteFailed;
        // WriteObligation takes the code and name from partner, so they are copied back from the
        // record that was written.
        CopyText(partner.cd, record.code);
        CopyText(partner.nmSh, record.name);
    }
    // This holds for a counterparty found by its EDRPOU code too, not just for a new one. One that
    // was written a few lines above stays, although the file's record is refused.
    if (in.bnkCd[0] == '\0') {
        WriteRecordProtocol(kNoBankCode);
        return RecordOutcome::kRefused;
    }
    char bankAddress[TextBytes(255)] = "";
    // The fourth value depends on the kind of counterparty: the registration code for a legal
    // entity, the tax code for anyone else.
    CreatePtnAndBank(BankSearchKind(), {record.account, in.bnkCd, record.name,
                                        record.legalEntity != 0 ? record.registrationCode : record.taxCode, in.bnkN,
                                        record.note, bankAddress, record.code, &record.id});
    return RecordOutcome::kWritten;
}

// The legal obligation of the accounting object, basis-document code and date with a KEKV line of
// the record's KEKV code; false when there is none.
struct Commitment {
    int32_t kekvLine = 0;
    int32_t kekv = 0;
};
bool FindCommitment(int16_t object, Commitment& found) {
    const FinancialRecord& in = Record();
    ob::RubRecRecord& commitment = ob::g_rubRec;
    // Success is judged by this key, and the buffer is shared by all records, so a key left from
    // the previous record would pass for a match.
    commitment.rcd = 0;
    CopyText(commitment.dcCd, in.dcCd);
    commitment.dcTpNum = static_cast<int8_t>(*in.dcTpCd);
    commitment.dcDate = *in.dcDate;
    commitment.dcSm = *in.sm;
    commitment.rcdOu = object;
    char kekvCode[TextBytes(kKekvChars)];
    CopyText(kekvCode, in.shRz);
    MeroFD kekvCodeField = DataField("SprSP_Cd", kekvCode, kTypeText, kKekvChars);
    MeroFD lineField = DataField("RubKEK_Rcd", &found.kekvLine, kTypeInt32);
    MeroFD kekvField = DataField("SprSP_Rcd", &found.kekv, kTypeInt32);
    // The key is fetched through the table's own field straight into g_rubRec, where the sum check
    // and the writing step expect it.
    MeroFD* rcd = ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd");
    // The match is on the object, the document code, the document date and the KEKV code. A
    // statement that ran but left the key at 0 counts as no match.
    return RunStatement(kCommitmentLine,
                        {ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU"), ob::FieldOf(ob::g_rubRecTable, "RubRec_DcCd"),
                         ob::FieldOf(ob::g_rubRecTable, "RubRec_DcDate"), &kekvCodeField},
                        {rcd, &lineField, &kekvField}) &&
           commitment.rcd != 0;
}

// Whether the record's sum keeps the commitment's financial obligations within its basis sum.
bool WithinBasisSum() {
    int64_t basis = 0;
    int64_t taken = 0;
    MeroFD basisField = DataField("RubRec_DcSm", &basis, kTypeSum, 0, kSumDecimals);
    MeroFD takenField = DataField("RubFKEK_Sm", &taken, kTypeSum, 0, kSumDecimals);
    RunStatement(kCommitmentSums, {ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd")}, {&basisField, &takenField});
    int64_t total = 0;
    // A sum that overflows 64 bits counts as over the limit. Reaching the basis exactly is
    // allowed: with a basis of 1000 and 700 taken, a record of 300 gives 1000 and passes, and one
    // of 301 is refused.
    return !__builtin_add_overflow(taken, *Record().sm, &total) && total <= basis;
}

bool WriteObligation(int16_t object, const Partner& partner, const Commitment& commitment) {
    const FinancialRecord& in = Record();
    ob::RubFinRecord& row = ob::g_rubFin;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    // Both buffers are globals reused for each record. Without the reset, a value the file leaves
    // out, such as the line's kekNpp, would carry over from the record before.
    row = {};
    line = {};
    row.cdUsr = static_cast<int32_t>(rt::XSystemInfo().user);
    row.recRcd = ob::g_rubRec.rcd;
    row.ptnRcd = partner.rcd;
    row.cdDoc = ob::kObligationDocCode;
    CopyIfGiven(row.zprPbk, *in.zprPbk);
    CopyIfGiven(row.mskPrsD, *in.mskPrsD);
    CopyIfGiven(row.dt, *in.rDate);
    CopyIfGiven(row.nmrR, *in.rn);
    CopyIfGiven(row.regNum, in.regNum);
    CopyIfGiven(row.date, *in.date);
    CopyIfGiven(row.ptnAcc, in.sht);
    // regDat takes its value from IFIN_RgDocDt alone, while rgDocDt can be replaced from IFIN_DtD,
    // so the order of the two calls for rgDocDt matters.
    CopyIfGiven(row.regDat, *in.rgDocDt);
    CopyIfGiven(row.rgDocDt, *in.rgDocDt);
    CopyIfGiven(row.rgDocDt, *in.dtD);  // the date of acceptance wins
    CopyText(row.ptnCd, partner.cd);
    CopyText(row.ptnEg, partner.cdOkpo);
    CopyText(row.ptnNm, partner.nmSh);
    int32_t account = 0;
    int32_t bank = 0;
    char number[TextBytes(kAccountChars)];
    CopyText(number, in.sht);
    int32_t partnerRcd = partner.rcd;
    MeroFD numberField = DataField("PtnSch_Nsc", number, kTypeText, kAccountChars);
    MeroFD partnerField = DataField("Ptn_Rcd", &partnerRcd, kTypeInt32);
    MeroFD accountField = DataField("PtnSch_Rcd", &account, kTypeInt32);
    MeroFD bankField = DataField("PtnSch_Bcd", &bank, kTypeInt32);
    // CreatePtnAndBank returns no keys, so the account and its bank are looked up by number and
    // counterparty, whether the account was there before or has just been registered.
    RunStatement(kPartnerAccount, {&numberField, &partnerField}, {&accountField, &bankField});
    row.bnkRcd = static_cast<int16_t>(bank);
    row.shtRcd = account;
    // The obligation goes in before its line: row.rcd was cleared above and is not assigned in
    // this function, so the line can take it only after the insert.
    if (!InsertRow(ob::g_rubFinTable)) return false;

    // The line is tied to four rows: the KEKV entry, the legal obligation, the financial
    // obligation just inserted and the KEKV line of the legal obligation.
    line.kekRcd = commitment.kekv;
    line.recRcd = ob::g_rubRec.rcd;
    line.finRcd = row.rcd;
    line.rkRcd = commitment.kekvLine;
    line.rcdOu = object;
    line.owP = *in.smOwp;
    line.date = *in.date;
    line.year = static_cast<int16_t>(XYear(line.date));
    // Without a number in the file the member keeps the zero from the reset.
    if (*in.shn != 0) line.kekNpp = static_cast<int16_t>(*in.shn);
    line.sm = *in.sm;
    return InsertRow(ob::g_rubFkekTable);
}

RecordOutcome ImportRecord() {
    FinancialRecord& in = Record();
    // Comes before the checks because they test the object's id. When it fails, the checks are not
    // run, so the record gets none of their messages.
    const bool ok = ResolveAccountingObject(*in.idOu, in.shOu);
    if (!ok || CheckRubFinImp() == 0) return RecordOutcome::kRefused;
    const auto object = static_cast<int16_t>(*in.idOu);
    Partner partner;
    // A counterparty found here goes on as it is. The bank code is demanded, and a bank or account
    // registered, only on the fallback path.
    if (!FindPartner(partner))
        if (const RecordOutcome made = FindOrMakePartnerWithAccount(partner); made != RecordOutcome::kWritten)
            return made;
    Commitment commitment;
    // The counterparty is settled before this lookup, so a record refused here or by the sum check
    // may already have added a counterparty, a bank or an account.
    if (!FindCommitment(object, commitment)) {
        WriteRecordProtocol(kNoCommitment);
        return RecordOutcome::kRefused;
    }
    if (!WithinBasisSum()) {
        WriteRecordProtocol(kOverCommitment);
        return RecordOutcome::kRefused;
    }
    return WriteObligation(object, partner, commitment) ? RecordOutcome::kWritten : RecordOutcome::kWriteFailed;
}

// Financial obligations neither posted nor named by a payment group go, each with its lines.
bool DeleteUnreferencedObligations() {
    // Keeps the payment group table open until the deletion has returned; the import entry does
    // not hold this one open.
    const ob::OpenForScope groups(&ob::g_rfoGrpTable);
    return DeleteUnreferenced(
        {kDeletableObligations, "RubFin_Rcd", ob::kObligationDocCode, kDeleteObligationLines, kDeleteObligation});
}

}  // namespace

uint8_t CheckRubFinImp() {
    const FinancialRecord& in = Record();
    // No check returns early, so a record with several gaps has all of them reported in one pass.
    RecordChecks check;
    check(*in.idOu == 0, kNoObject);
    check(in.dcCd[0] == '\0', kNoDocumentNumber);
    check(*in.dcDate == 0, kNoDocumentDate);
    check(in.regNum[0] == '\0', kNoRegNumber);
    check(*in.rgDocDt == 0, kNoRegDate);
    check(*in.rDate == 0, kNoRegisterDate);
    check(*in.rn == 0, kNoRegisterNumber);
    // Required even when the file gives a counterparty code that FindPartner could use alone.
    check(in.kagEg[0] == '\0', kNoEdrpou);
    check(in.shRz[0] == '\0', kNoKekv);
    check(*in.sm == 0, kNoSum);
    // The codes are cleaned after the checks, so a document code of "000" passes as given and is
    // emptied only then. This is why FindPartner and FindOrMakePartnerWithAccount test the codes
    // they use for emptiness again.
    if (check.Passed())
        ClearZeroCodes({in.shOu, in.dcCd, in.kagCd, in.kagEg, in.kagNm, in.shRz, in.regNum, in.bnkCd, in.bnkN, in.sht});
    return check.Passed() ? 1 : 0;
}

void CreatePtnAndBank(int searchKind, const PartnerBankBlock& block) {
    static rt::Proxy<dezorav::f_FindBank_> f_FindBank_;
    static rt::Proxy<dezorav::f_Bank_Write_> f_Bank_Write_;
    static rt::Proxy<dezorav::f_PtnSch_Write_> f_PtnSch_Write_;
    // Stays 0 when the block has no bank code, and the account is then registered with bank 0.
    // FindOrMakePartnerWithAccount refuses such a record before it gets here.
    int32_t bank = 0;
    if (block.bankCode[0] != '\0') {
        dezorav::BankSearchBlock search{};
        CopyText(search.code, block.bankCode);
        // The same code travels in two ways: a nonzero kind passes the whole search block and no
        // code string, kind 0 passes the string and no block. In both cases the key comes back
        // through bank.
        const uint8_t found = searchKind != 0
                                  ? f_FindBank_(&bank, nullptr, 0, 0, dezorav::kFindBankByBlock, &search)
                                  : f_FindBank_(&bank, search.code, 0, 0, dezorav::kFindBankByCode, nullptr);
        // Only a failed search creates a bank, and the new key then replaces whatever the search
        // left in bank.
        if (found == 0) {
            dezorav::NewBankRecord made{};
            CopyText(made.code, block.bankCode);
            CopyText(made.address, block.bankAddress);
            CopyText(made.note, block.note);
            // The one chosen name fills both the short and the full name of the new bank.
            const char* name = block.bankName[0] != '\0' ? block.bankName : kPlaceholderBank;
            CopyText(made.name, name);
            CopyText(made.fullName, name);
            bank = f_Bank_Write_(&made, 0);
        }
    }
    dezorav::NewPartnerAccount account{};
    CopyText(account.number, block.account);
    account.bank = bank;
    // Runs for a found bank and a new one alike. The partner pointer is dereferenced without a
    // test, so the caller must supply a key.
    f_PtnSch_Write_(*block.partner, &account, 1, 0);
}

// The import entry opens the tables of kFinancialTables before this call and closes them after it.
uint16_t ImportRubFin(void* data, int32_t* count, uint8_t mode) {
    for (TableDescr* table : {&ob::g_rubRecTable, &ob::g_rubFinTable, &ob::g_rubKekvTable, &ob::g_rubFkekTable})
        rt::XPart(table, 0, __FILE_NAME__, __LINE__);
    return RunObligationImport(BudgetImport::kFinancialObligations, data, count, mode, DeleteUnreferencedObligations,
                               ImportRecord);
}

}  // namespace velta::budget
