// One financial obligation's KEKV lines: the line, its legal commitment's line, the counterparty
// with its account and bank, and the texts the obligation stores, which override.
#include <cctype>
#include <cstring>

#include "obligation_functions/exports.h"
#include "obligation_register.h"
#include "obligation_tables.h"
#include "partner.h"
#include "report_session.h"
#include "rub_variables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/gribal.h"
#include "velta/proc.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::lunofar_p {

namespace {

namespace ob = obligations;
namespace dezorav = decl::dezorav;
using namespace report_print;

constexpr uint32_t kLinesByObligation = 2;
constexpr uint32_t kCommitmentLineByRecord = 2;

// An empty text counts as blank too. The cast is needed because isspace is undefined for negative
// values, which non-ASCII letters give where char is signed.
bool Blank(const char* text) {
    for (; *text != '\0'; ++text)
        if (std::isspace(static_cast<unsigned char>(*text)) == 0) return false;
    return true;
}

// A text of spaces only counts as not stored, so the value already in the variable stays.
void Override(RubVar var, const char* stored) {
    if (!Blank(stored)) PutText(var, stored);
}

// The counterparty's account and bank, then its code, name, identification code and full name.
// Without one those of an earlier obligation are not shown.
void PutCounterparty() {
    static rt::Proxy<dezorav::f_Ptn_ReadSomething_> f_Ptn_ReadSomething_;
    static rt::Proxy<dezorav::f_FindBank_> f_FindBank_;
    ob::RubFinRecord& obligation = ob::g_rubFin;
    // These three are not among the variables ClearRubFinLineVars empties, so they are cleared
    // here; the bank, account and identification code variables were already emptied at the start
    // of the line.
    if (obligation.ptnRcd == 0) {
        for (RubVar var : {kPtnCd, kPtnNm, kPtnNmFull}) Clear(var);
    } else {
        dezorav::PartnerAccountRecord account{};
        // The procedure takes addresses; it gets local copies so that nothing it writes there
        // reaches RubFin's record buffer.
        int32_t counterparty = obligation.ptnRcd;
        int32_t accountRecord = obligation.shtRcd;
        if (f_Ptn_ReadSomething_(&counterparty, 0, &accountRecord, 0, &account) != 0) {
            dezorav::BankRecord bank{};
            // The bank structure is both the search key and the answer: the code goes in first,
            // and the name is read from it after the search.
            std::memcpy(bank.code, account.bankCode, sizeof bank.code);
            f_FindBank_(nullptr, nullptr, 0, 0, dezorav::kFindBankRecord,
                        reinterpret_cast<dezorav::BankSearchBlock*>(&bank));
            PutText(kBnNm, bank.name);
            PutText(kBnMfo, bank.code);
            PutText(kBnSch, account.number);
        }
        FillPartner(obligation.ptnRcd, Var(kPtnCd), Var(kPtnNm), kKagEg, kPtnNmFull, kPtnNm);
    }
    // These come last so that what the obligation itself stores wins over the dictionary. They
    // also apply without a counterparty record, when the stored texts are the only source.
    Override(kPtnCd, obligation.ptnCd);
    Override(kPtnNm, obligation.ptnNm);
    Override(kKagEg, obligation.ptnEg);
    Override(kBnSch, obligation.ptnAcc);
}

// Puts the line number and KEKV code only when the line refers to a commitment line that can be
// read. Otherwise both stay empty from the clearing at the start of FillLine.
void PutCommitmentLine() {
    static rt::Proxy<decl::keltrin::f_RubKEKVGetInfo_> f_RubKEKVGetInfo_;
    static rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;
    const ob::KekvLineRecord& line = ob::g_kekvLine;
    decl::keltrin::KEKVLineInfo info{};
    if (line.rkRcd != 0 && f_RubKEKVGetInfo_(line.rkRcd, &info) != 0) {
        Put(kRpNpp, info.lineNumber);
        // The code is written directly into the report variable; the record number is passed as a
        // copy, as the procedure takes its address.
        int32_t kekv = line.kekRcd;
        s_SP_Read_(&kekv, Var(kKekvCd), nullptr, 1, 1);
    }
}

// Gathers one printed line from several record buffers: the obligation, commitment and register
// number were filled by the register's query, the KEKV line by the walk in PrintObligationLines.
// It must run while all of them are current.
void FillLine(int32_t number) {
    const ob::RubFinRecord& obligation = ob::g_rubFin;
    TableDescr& lines = ob::g_rubFkekTable;
    // Must come before any Put: the steps below skip variables they find no value for, and those
    // would otherwise show the previous line's values.
    ClearRubFinLineVars();
    Put(kFbRstNmr, obligation.nmrR);
    Put(kUbRstNmr, ob::g_rubD.nmr);
    Put(kKekvPdt, obligation.date);
    Put(kNpp, number);
    PutCommitmentLine();
    PutField(kKekvSm, ob::FieldOf(lines, "RubFKEK_Sm"));
    PutField(kKekvFowp, ob::FieldOf(lines, "RubFKEK_OwP"));
    PutField(kFinNpp, ob::FieldOf(lines, "RubFKEK_KEKNpp"));
    Put(kDcDate, obligation.dt);
    PutCounterparty();
    const ob::RubRecRecord& commitment = ob::g_rubRec;
    Put(kRpDate, commitment.dtRub);
    Put(kDate, commitment.dcDate);
    Put(kId, commitment.rcd);
    PutText(kCd, commitment.dcCd);
    TableDescr* commitmentLines = &ob::g_rubKekvTable;
    // The key goes into the record buffer before the lookup. This moves RubKEKV, whose state
    // PrintRubFinRegister saves and restores.
    ob::g_rubKekv.rcd = ob::g_kekvLine.rkRcd;
    if (rt::XSetIndex(commitmentLines, kCommitmentLineByRecord, VELTA_SOURCE_FILE, __LINE__) != 0 &&
        rt::XGetKey(commitmentLines, VELTA_SOURCE_FILE, __LINE__) != 0) {
        PutField(kKekvRdt, ob::FieldOf(*commitmentLines, "RubKEK_RegDat"));
        PutField(kKekvRnum, ob::FieldOf(*commitmentLines, "RubKEK_RegNum"));
        PutField(kKekvOwp, ob::FieldOf(*commitmentLines, "RubKEK_OwP"));
    } else {
        // Two of these are not covered by ClearRubFinLineVars, so a line without a commitment row
        // has to empty them here.
        for (RubVar var : {kKekvRdt, kKekvRnum, kKekvOwp}) Clear(var);
    }
    Put(kIdf, obligation.rcd);
    Put(kRegDat, obligation.regDat);
    Put(kRgDocDt, obligation.rgDocDt);
    PutText(kRegNum, obligation.regNum);
    // Two flags as one text of two digits: a nonzero zprPbk with a zero mskPrsD gives "10".
    const char flags[] = {obligation.zprPbk != 0 ? '1' : '0', obligation.mskPrsD != 0 ? '1' : '0', '\0'};
    PutText(kPrzObn, flags);
}

}  // namespace

void ClearRubFinLineVars() {
    for (RubVar var :
         {kNpp,   kRpNpp,  kKekvCd, kKekvSm, kKekvFowp, kKekvOwp, kDcDate, kDcCd,    kBnNm,     kBnMfo,    kBnSch,
          kKagEg, kRpDate, kCd,     kDate,   kId,       kRegDat,  kRegNum, kKekvPdt, kFbRstNmr, kUbRstNmr, kPrzObn})
        Clear(var);
}

void PrintObligationLines(int32_t& number) {
    TableDescr* lines = &ob::g_rubFkekTable;
    rt::XSetIndex(lines, kLinesByObligation, VELTA_SOURCE_FILE, __LINE__);
    // Emptied first so that only the obligation's record is set in the buffer when the range is
    // taken from it.
    rt::XClearRecord(lines);
    ob::g_kekvLine.finRcd = ob::g_rubFin.rcd;
    rt::XRange(lines, 1, VELTA_SOURCE_FILE, __LINE__);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        // The caller's counter moves on with each line: starting from 1, an obligation of three
        // lines prints 1, 2 and 3 and leaves 4 for the next obligation.
        FillLine(number++);
        PrintBand(kBand48);
    }
    // Lifts the restriction, so that it does not outlast this obligation's walk.
    rt::XRange(lines, 0, VELTA_SOURCE_FILE, __LINE__);
}

}  // namespace velta::lunofar_p
