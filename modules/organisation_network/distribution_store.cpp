#include "distribution_store.h"

#include <cstdlib>
#include <string>

#include "audit.h"
#include "bilingual.h"
#include "distribution_posting.h"
#include "named_query.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/abi/procs/peldor.h"
#include "velta/dates.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_values.h"
#include "write_failure.h"

namespace velta::network {

DistrMode g_distrMode = DistrMode::kNew;

namespace {

using obligations::NamedQuery;

constexpr uint32_t kKeyIndex = 1;

// The statement with every column of the header buffer as a parameter of its name.
bool RunOverHeader(const sql::Statement& statement) {
    NamedQuery query(statement, {}, {});
    for (MeroFD* const* field = g_kshDistrTable.fields; *field != nullptr; ++field) query.Params().Add(*field);
    return query.Run();
}

bool RunOverDocument(const sql::Statement& statement, int32_t distribution) {
    MeroFD param = DataField("pDocRcd", &distribution, kTypeInt32);
    NamedQuery query(statement, {&param}, {});
    return query.Run();
}

constexpr obligations::Bilingual kSettledRows = {
    "Распределение содержит оплаченные или проведенные в главную книгу строки.\\nУдаление невозможно!",
    "Розподіл містить оплачені або проведені в головну книгу рядки.\\nВидалення неможливе!"};

// Whether a row is paid by a bank flow document or posted to the ledger: deleting it would leave its
// links, flow documents and postings behind. False when the rows could not be read.
bool ReadSettled(int32_t distribution, bool& settled) {
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    int64_t row = 0;
    int32_t links = 0;
    MeroFD param = DataField("pDocRcd", &distribution, kTypeInt32);
    MeroFD rowField = DataField("pRowRcd", &row, kTypeInt64);
    MeroFD linksField = DataField("pLinks", &links, kTypeInt32);
    NamedQuery query(sql::kDistrRowLinks, {&param}, {&rowField, &linksField});
    if (!query.Run()) return false;
    settled = false;
    while (!settled && query.Next())
        settled = links != 0 || f_Entry_GetDocStt_(kDistrDocCode, distribution, static_cast<int32_t>(row)) != 0;
    return true;
}

}  // namespace

MeroFD* DistrField(const char* name) { return obligations::FieldOf(g_kshDistrTable, name); }

// The statements tell their own failures; the transaction and the record number are told here.
int KshDistrSave() {
    using obligations::Saved;
    const bool isNew = g_distrMode == DistrMode::kNew;
    if (isNew) {
        g_distr.stt = 0;
        g_distr.krk = g_window.myNetCode;
        g_distr.rcd = 0;
    }
    rt::TableTransaction transaction(&g_kshDistrTable);
    if (!Saved(transaction.IsOpen())) return 0;
    // The number's check guards the write: another station may have taken it since the form checked.
    if (TestDupNumberKSHDISTR() != 0) {
        ShowDuplicateDistrNumber();
        return 0;
    }
    if (isNew && !Saved(maltorn::s_InsertRecordPrm_(&g_kshDistrTable, VELTA_SOURCE_FILE, __LINE__) != 0)) return 0;
    if (!RunOverHeader(isNew ? sql::kInsertDistr : sql::kUpdateDistr)) return 0;
    return Saved(transaction.Commit() == 1) ? 1 : 0;
}

bool StoreDistrEstimate() { return RunOverHeader(sql::kUpdateDistrEstimate); }

// Both statements under one transaction, with the rows' check: a header never stays half deleted. A
// refusal is told once the transaction is rolled back.
int KshDistrDelete(int32_t distribution) {
    bool settled = false;
    {
        rt::TableTransaction transaction(&g_kshDistrTable);
        if (!transaction.IsOpen() || !ReadSettled(distribution, settled)) return 0;
        if (!settled && RunOverDocument(sql::kDeleteDistrRows, distribution) &&
            RunOverDocument(sql::kDeleteDistr, distribution) && transaction.Commit() != 0)
            return 1;
    }
    if (settled) obligations::ShowWarning(kSettledRows);
    return 0;
}

int32_t KshDistrFindByNumber(int32_t number, uint16_t date) {
    uint16_t first = rt::XYearBegin(date);
    uint16_t last = rt::XYearEnd(date);
    int32_t found = 0;
    MeroFD numberField = DataField("pNmr", &number, kTypeInt32);
    MeroFD firstField = DataField("pDtBeg", &first, kTypeDate);
    MeroFD lastField = DataField("pDtEnd", &last, kTypeDate);
    MeroFD result = DataField("pRcd", &found, kTypeInt32);
    NamedQuery query(sql::kDistrByNumber, {&numberField, WindowField("prmKshMyNetCd"), &firstField, &lastField},
                     {&result});
    return query.Run() && query.Next() ? found : 0;
}

bool LoadDistribution(int32_t distribution) {
    g_distr.rcd = distribution;
    rt::XSelectIndex(&g_kshDistrTable, kKeyIndex);
    return rt::XGetKey(&g_kshDistrTable, VELTA_SOURCE_FILE, __LINE__) != 0;
}

void ShowDuplicateDistrNumber() { obligations::ShowWarning({"Уже существует!", "Вже існує!"}); }

// The number as a decimal integer written back: "007" and "7" are the same number.
uint8_t TestDupNumberKSHDISTR() {
    const std::string digits = std::to_string(std::strtoll(g_distr.num, nullptr, 10));
    char number[TextBytes(21)] = {};
    rt::XStrCopy(number, digits.c_str(), 21);
    int32_t found = 0;
    MeroFD numberField = DataField("DistrNum", number, kTypeText, 21);
    MeroFD result = DataField("pRcd", &found, kTypeInt32);
    NamedQuery query(sql::kDuplicateDistr,
                     {DistrField("Distr_KRK"), DistrField("Distr_Dt"), &numberField, DistrField("Distr_Rcd")},
                     {&result});
    return query.Run() && query.Next() ? 1 : 0;
}

int DistrPaid() {
    int32_t rows = 0;
    int32_t unpaid = 0;
    MeroFD rowsField = DataField("fRows", &rows, kTypeInt32);
    MeroFD unpaidField = DataField("fUnpaid", &unpaid, kTypeInt32);
    NamedQuery query(sql::kDistrPaid, {DistrField("Distr_Rcd")}, {&rowsField, &unpaidField});
    return query.Run() && query.Next() && rows != 0 && unpaid == 0 ? 1 : 0;
}

void WriteDistrAudit(int action, int documentType) {
    char text[TextBytes(255)] = {};
    MeroFD textField = DataField("sKshMsgStr", text, kTypeText, 255);
    rt::XFormatField(&textField, "%s от %v", g_distr.num, g_distr.dt);
    obligations::WriteAuditOf(documentType, static_cast<obligations::AuditAction>(action), g_distr.rcd, "%s", text);
}

}  // namespace velta::network
