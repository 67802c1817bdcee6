/*
 * Fills the report variables from the commitment in RubRec's buffer, which the caller must have
 * made current. Job 0's row adds a one-line breakdown of the KEKV lines to the commitment's own
 * fields, while the other filler writes texts only and leaves sums to its caller. Both read the
 * KEKV or partner data through record numbers held in the buffers.
 */
#include "commitment_rows.h"

#include <string>

#include "obligation_tables.h"
#include "partner.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/utf8.h"
#include "velta/proc.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::ardelin_p {

namespace {

namespace ob = obligations;
using namespace report_print;

constexpr uint32_t kLinesByCommitment = 1;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "КЕКВ" is 8 bytes but 4
// characters. The field length it is compared with is in characters.
size_t Characters(const std::string& text) {
    size_t characters = 0;
    for (const char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return characters;
}

// The commitment's KEKV lines as parts; a part that does not fit ends the text.
void FillKekvBreakdown() {
    TableDescr* lines = &ob::g_rubKekvTable;
    MeroFD* breakdown = Var(kKekvRz);
    std::string text;
    // The walk changes the lines' index, range and position, so the table's state is kept and
    // restored around it.
    s_StoreBaseStt(lines);
    rt::XSetIndex(lines, kLinesByCommitment, VELTA_SOURCE_FILE, __LINE__);
    ob::g_rubKekv.recRcd = ob::g_rubRec.rcd;
    rt::XRange(lines, 1, VELTA_SOURCE_FILE, __LINE__);
    char code[TextBytes(50)] = {};
    MeroFD codeField = DataField("KEKV_Cd", code, kTypeText, 50);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        ReadKekvCode(ob::g_rubKekv.kekRcd, &codeField);
        const std::string part = rt::FormattedText("%d %s=%.2D ", ob::g_rubKekv.kekNpp, rt::XStrTrim(code),
                                                   ob::FieldOf(*lines, "RubKEK_KEKSm"));
        // With a length of 20 and two parts of 14 characters, the first fits and the second would
        // make 28, so the walk stops. Parts are never cut in the middle.
        if (Characters(text) + Characters(part) > breakdown->length) break;
        text += part;
    }
    rt::XRange(lines, 0, VELTA_SOURCE_FILE, __LINE__);
    s_RestBaseStt(lines);
    PutText(kKekvRz, text.c_str());
}

}  // namespace

void ReadKekvCode(int32_t kekv, MeroFD* code) {
    static rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;
    // The field is blanked first, so a read that finds nothing does not leave the previous code in
    // it.
    rt::XClearFld(code);
    s_SP_Read_(&kekv, code, nullptr, 1, 1);
}

void FillRubRecRow() {
    const ob::RubRecRecord& rec = ob::g_rubRec;
    Put(kDate, rec.dcDate);
    PutText(kCd, rec.dcCd);
    PutText(kKagNm, rec.kAgNm);
    FillPartner(rec.kAgRcd, nullptr, nullptr, kEgrpoy, kKagNmFull, kKagNm);
    Put(kDtd, rec.dtD);
    Put(kDtdBg, rec.dtDBg);
    const MeroFD* sum = ob::FieldOf(ob::g_rubRecTable, "RubRec_DcSm");
    PutField(rec.vc == 0 ? kIn : kOut, sum);
    Clear(rec.vc == 0 ? kOut : kIn);
    FillKekvBreakdown();
}

void FillCommitmentTexts(RubVar number) {
    const ob::RubRecRecord& rec = ob::g_rubRec;
    PutText(number, rec.dcCd);
    PutText(kKagNm, rec.kAgNm);
    PutText(kOther, rec.other);
    PutText(kPredm, rec.predm);
    Put(kDate, rec.dcDate);
    PutText(kPrzPk, rec.prZkp != 0 ? "01" : "00");
    FillPartner(rec.kAgRcd, nullptr, nullptr, kEgrpoy, kKagNmFull, kKagNm);
}

}  // namespace velta::ardelin_p
