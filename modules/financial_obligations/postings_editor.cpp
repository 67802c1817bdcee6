/*
 * Runs PELDOR's operation editor on the obligation held in ob::g_rubFin and reports the outcome
 * through flags in g_editor. EditRfoPostings loads the stored row, the sum of its lines and the
 * organisation's accounts into the static g_values, then RunEditor opens the editor. The field
 * descriptors point into g_values, so they describe one obligation at a time and hold whatever the
 * last load left there. RfoPostingsCommand saves first and marks the run as started from the form,
 * while f_SaveFinPrwExt_ comes in through EditRfoPostings with refresh 1.
 */
#include "postings_editor.h"

#include <cstring>

#include "current_save.h"
#include "editor_state.h"
#include "financial_obligations/exports.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "posting_run.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/quentar.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/peldor.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace peldor = decl::peldor;
namespace quentar = decl::quentar;

using ob::StoredField;
using ob::TextField;

constexpr int kFieldSectionKind = 9986;
// The doubled backslash is one character in the string, which reads FIN\_FNO_PRFD.PIC.
constexpr const char* kFieldDictionary = "FIN\\_FNO_PRFD.PIC";

// The values of "pRubFin": the obligation's columns, the sum of its lines, the accounts.
struct PostingValues {
    // A separate copy of the stored row: the query fills this one and leaves the record buffer
    // ob::g_rubFin as it is.
    ob::RubFinRecord obligation;
    int64_t kekvSm;
    // Both accounts come from ReadOrganisationAccounts, not from the "pRubFin" query, so they are
    // read even when that query finds no row.
    char sch[TextBytes(50)];
    char schZbl[TextBytes(50)];
};
PostingValues g_values;
// Short names for the descriptors below, which keep the addresses of these members; the storage
// therefore has to be static.
PostingValues& v = g_values;
ob::RubFinRecord& o = g_values.obligation;

// Kept out of g_obligationFields because RunEditor also hands this descriptor to the editor by
// itself.
MeroFD g_kekvSumField = StoredField("FINOB_KEKVSM", "Сумма разноски по КЕКВ", &v.kekvSm, ob::kSum);
MeroFD g_schField = TextField("SCH", "Счет обязательств организации", v.sch);
MeroFD g_schZblField = TextField("SCH_ZBL", "Счет задолженности организации", v.schZbl);
// The result fields of "pRubFin", in the order of its columns.
MeroFD g_obligationFields[] = {
    StoredField("FINOB_RCD", nullptr, &o.rcd, ob::kInt32),
    StoredField("FINOB_RECRCD", nullptr, &o.recRcd, ob::kInt32),
    StoredField("FINOB_DT", nullptr, &o.dt, ob::kDate),
    StoredField("FINOB_PTNRCD", nullptr, &o.ptnRcd, ob::kInt32),
    StoredField("FINOB_BNKRCD", nullptr, &o.bnkRcd, ob::kInt16),
    StoredField("FINOB_STT", nullptr, &o.stt, ob::kInt8),
    StoredField("FINOB_SHTRCD", nullptr, &o.shtRcd, ob::kInt32),
    StoredField("FINOB_NMRR", nullptr, &o.nmrR, ob::kInt32),
    StoredField("FINOB_REGDAT", nullptr, &o.regDat, ob::kDate),
    StoredField("FINOB_RGDOCDT", nullptr, &o.rgDocDt, ob::kDate),
    TextField("FINOB_REGNUM", nullptr, o.regNum),
    StoredField("FINOB_DCTPNUM", nullptr, &o.dcTpNum, ob::kInt8),
    StoredField("FINOB_DCRCD", nullptr, &o.dcRcd, ob::kInt32),
    StoredField("FINOB_CDDOC", nullptr, &o.cdDoc, ob::kInt16),
};

rt::Proxy<quentar::s_PrgSet_AddFldSectionSpr_> s_PrgSet_AddFldSectionSpr_;
rt::Proxy<quentar::s_PrgSet_LoadFldPic_> s_PrgSet_LoadFldPic_;
rt::Proxy<peldor::f_Entry_EditOpr_> f_Entry_EditOpr_;
rt::Proxy<peldor::f_Entry_Load_> f_Entry_Load_;

// Returns the editor's answer, which EditRfoPostings turns into flags. The sum field must already
// be loaded, so the query there has to come first.
int RunEditor(uint8_t refresh) {
    // A named local, so that it lives until the editor call has returned.
    ob::PostingEditorScope scope;
    ob::RubFinRecord& f = ob::g_rubFin;
    const uint32_t flags = ob::PostingEditorFlags(ob::kObligationDocCode, f.rcd, refresh);
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system information both currency bytes go to the editor as 0.
    const uint8_t national = info != nullptr ? info->nationalCurrency : 0;
    const uint8_t following = info != nullptr ? info->currencyByte : 0;
    // Document code, number and date come from the record buffer, not from the row just read into
    // g_values; rcdTo goes as an address, rcd as a value.
    return f_Entry_EditOpr_(flags, f.cdDoc, f.regNum, f.dt, national, following, 0, &g_kekvSumField, 0, 1, &f.rcdTo, 0,
                            f.rcd, 0);
}

}  // namespace

// Loads the field dictionary, reads the values its fields show, and opens the editor only if the
// obligation has a stored row.
void EditRfoPostings(uint8_t refresh) {
    const int section = s_PrgSet_AddFldSectionSpr_(kFieldSectionKind, 1);
    s_PrgSet_LoadFldPic_(section, kFieldDictionary, 0, 1);
    // The key is the record number in the buffer. Results bind by position: the fourteen
    // obligation columns first, the sum as the fifteenth.
    ob::NamedQuery obligation(
        sql::kPostingFields, {&ob::g_rubFinRcdField},
        {&g_obligationFields[0], &g_obligationFields[1], &g_obligationFields[2], &g_obligationFields[3],
         &g_obligationFields[4], &g_obligationFields[5], &g_obligationFields[6], &g_obligationFields[7],
         &g_obligationFields[8], &g_obligationFields[9], &g_obligationFields[10], &g_obligationFields[11],
         &g_obligationFields[12], &g_obligationFields[13], &g_kekvSumField});
    // Next runs only after a successful Run. The outcome is kept instead of returning here,
    // because the accounts are still to be read.
    const bool stored = obligation.Run() && obligation.Next();
    ob::ReadOrganisationAccounts(sql::kAccountParams, &ob::g_rubFinRcdField, &g_schField, &g_schZblField);
    // With no stored row the editor stays closed and neither flag in g_editor changes.
    if (!stored) return;
    const int answer = RunEditor(refresh);
    // Answer 0 touches no flag, 1 sets modified alone, and 2 sets modified and postingsChanged.
    if (answer != 0) g_editor.modified = 1;
    // Once rewritten, the postings stay changed for the run: a later refresh that answers 1 must
    // not hide them from the caller.
    if (answer == 2) g_editor.postingsChanged = 1;
}

// The postings belong to the stored obligation, and only where the accounting lets them be edited.
void RfoPostingsCommand() {
    static rt::Proxy<decl::jorval::f_Ssu_GetInfo_> f_Ssu_GetInfo_;
    // The editor works from the stored row, so an obligation that could not be saved ends the
    // command here.
    if (!SaveRfoNow()) return;
    const decl::jorval::PostingSettings* settings = f_Ssu_GetInfo_();
    if (settings == nullptr || settings->postingsEditable != 1) return;
    const ob::RubFinRecord& f = ob::g_rubFin;
    // A document code of 0 skips only the loading; the editor is still opened.
    if (f.cdDoc != 0) f_Entry_Load_(f.cdDoc, f.rcd, 0, 0);
    // While this is 1, f_SaveFinPrwExt_ skips its own EditRfoPostings(1), so a save made from
    // within the editor does not open it a second time.
    g_editor.postingsFromForm = 1;
    EditRfoPostings(0);
    // Reached also when EditRfoPostings returns early; left at 1, the flag would stop later saves
    // from refreshing the postings.
    g_editor.postingsFromForm = 0;
}

// Takes the document code from ob::g_rubRec, unlike the rest of the code here, which reads
// ob::g_rubFin.
void DropPreparedPostings() {
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_DelAllTO_> f_Entry_DelAllTO_;
    f_Entry_ClearPrwFull_(0, ob::g_rubRec.cdDoc, 0, 1, 1, 0);
    f_Entry_DelAllTO_();
}

// Gives seventeen entries: the fourteen obligation fields, then the sum and the two accounts. The
// pointers lead to static descriptors, so they outlive the vector; their values change with each
// load.
std::vector<FdHead*> PostingFieldEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_obligationFields) entries.push_back(&field);
    for (MeroFD* field : {&g_kekvSumField, &g_schField, &g_schZblField}) entries.push_back(field);
    return entries;
}

}  // namespace velta::brasko
