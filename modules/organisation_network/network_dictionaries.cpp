/*
 * Maintains the module's reference tables and looks up their codes and names. Regions, treasuries
 * and executors are written one record at a time: FindById positions the record, the shared global
 * buffer is filled, and an update or insert stores what the buffer then holds. KDB codes are
 * instead replaced as a whole inside a transaction. The look-ups leave those buffers alone: they
 * run SQL statements and put the answer into the caller's CodeName, to be used only when they
 * return true.
 */
#include "network_dictionaries.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "named_query.h"
#include "network_tables.h"
#include "open_for_scope.h"
#include "statements.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/tuvelo.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;
using obligations::OpenForScope;

// A name's place fixes its record number and code: the first is record 1 with code "01", the last
// record 28 with "28". Moving an entry would rename existing regions at the next FillRegions.
constexpr const char* kRegionNames[] = {
    "Республіка Крим", "Вінницька",    "Волинська",         "Дніпропетровська", "Донецька",       "Житомирська",
    "Закарпатська",    "Запорізька",   "Івано-франківська", "Київська",         "Кіровоградська", "Луганська",
    "Львівська",       "Миколаївська", "Одеська",           "Полтавська",       "Рівненська",     "Сумська",
    "Тернопільська",   "Харківська",   "Херсонська",        "Хмельницька",      "Черкаська",      "Чернівецька",
    "Чернігівська",    "м.Київ",       "м.Севастополь",     "Україна"};
static_assert(std::size(kRegionNames) == 28);

constexpr uint32_t kById = 1;
constexpr uint32_t kHistByTreasuryAndEnd = 2;

rt::Proxy<decl::kavune::s_StartCoffee_> s_StartCoffee_;
rt::Proxy<decl::kavune::s_FinishCoffee_> s_FinishCoffee_;

bool Ukrainian() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->language == kLanguageUkrainian;
}

// Positions the table's record of that number in index 1; the buffer keeps the number either way.
template <class Record>
bool FindById(TableDescr* table, Record& record, int32_t id) {
    rt::XSetIndex(table, kById, VELTA_SOURCE_FILE, __LINE__);
    record.rcd = id;
    const bool found = rt::XGetKey(table, VELTA_SOURCE_FILE, __LINE__) != 0;
    // Set again because the look-up may change the buffer; after a miss the importers insert with
    // this number and do not set it themselves.
    record.rcd = id;
    return found;
}

// A text cut to its buffer, terminated.
void CopyText(char* destination, size_t size, const char* text) {
    // The size must be at least 1, since size - 1 would wrap around for 0. A longer text is cut at
    // that many bytes.
    const size_t length = strnlen(text, size - 1);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
}

// The first row of a look-up into the code and name it reads.
bool CodeAndName(const sql::Statement& statement, MeroFD* param, MeroFD* first, const char* nameColumn,
                 CodeName& found) {
    MeroFD name = DataField(nameColumn, found.name, kTypeText, 255);
    NamedQuery query(statement, {param}, {first, &name});
    return query.Run() && query.Next();
}

// A dictionary's look-up by its code.
struct CodeLookup {
    const sql::Statement& statement;
    const char* codeParam;
    // At most 10: ByTypedCode copies the code into a buffer made for 10 characters, with this as
    // the limit.
    uint16_t codeChars;
    const char* recordColumn;
    const char* nameColumn;
};

// The row of a typed code, leading blanks ignored.
bool ByTypedCode(char* typed, const CodeLookup& lookup, CodeName& found) {
    char code[TextBytes(10)];
    const char* trimmed = rt::LTrim(typed);
    CopyText(code, TextBytes(lookup.codeChars), trimmed != nullptr ? trimmed : "");
    MeroFD param = DataField(lookup.codeParam, code, kTypeText, lookup.codeChars);
    MeroFD record = DataField(lookup.recordColumn, &found.record, kTypeInt32);
    if (!CodeAndName(lookup.statement, &param, &record, lookup.nameColumn, found)) return false;
    CopyText(found.code, sizeof found.code, code);
    return true;
}

void StartBusyMessage() {
    s_StartCoffee_(Ukrainian() ? "Очикуйте... Виконується заповнення таблиці..."
                               : "Ожидайте... Идет заполнение таблицы...");
}

// The codes and names TUVELO gives for the sources of financing; a source it does not answer for
// is left out.
std::vector<KdbRecord> KdbCodesOfSources() {
    static rt::Proxy<decl::tuvelo::f_TuveloS_Get_Cd_Nm_> f_TuveloS_Get_Cd_Nm_;
    int32_t source = 0;
    MeroFD result = DataField("fRcd", &source, kTypeInt32);
    NamedQuery sources(sql::kKdbSources, {}, {&result});
    std::vector<KdbRecord> codes;
    if (!sources.Run()) return codes;
    while (sources.Next()) {
        KdbRecord row{source, {}, {}};
        char name[TextBytes(decl::tuvelo::kSourceNameChars)] = {};
        MeroFD codeField = DataField("Num", row.num, kTypeText, 30);
        MeroFD nameField = DataField("Nm", name, kTypeText, decl::tuvelo::kSourceNameChars);
        // The row is built anew for each source, so skipping one leaves nothing behind in the
        // next.
        if (f_TuveloS_Get_Cd_Nm_(source, &codeField, &nameField) == 0) continue;
        CopyText(row.name, sizeof row.name, name);
        codes.push_back(row);
    }
    return codes;
}

}  // namespace

bool RefreshKdbCodes() {
    // Collected before the table is touched, so an empty answer does not wipe the stored codes.
    const std::vector<KdbRecord> codes = KdbCodesOfSources();
    if (codes.empty()) return false;
    OpenForScope open(&g_kshKdbTable);
    StartBusyMessage();
    bool written = false;
    {
        rt::TableTransaction transaction(&g_kshKdbTable);
        // An empty table may delete 0 rows, so only a negative answer counts as a failure.
        written = transaction.IsOpen() && rt::XDeleteAll(&g_kshKdbTable) >= 0;
        for (const KdbRecord& code : codes) {
            if (!written) break;
            g_kshKdb = code;
            written = rt::XInsert(&g_kshKdbTable) != 0;
        }
        // Commits only when the delete and each insert worked; the block then ends the
        // transaction's lifetime before the busy message is taken down and the outcome reported.
        written = written && transaction.Commit() == 1;
    }
    s_FinishCoffee_();
    return obligations::Saved(written);
}

void FillRegions() {
    OpenForScope open(&g_kshRgnTable);
    StartBusyMessage();
    RgnRecord& region = g_kshRgn;
    bool written = true;
    for (int32_t n = 1; n <= static_cast<int32_t>(std::size(kRegionNames)); ++n) {
        const bool found = FindById(&g_kshRgnTable, region, n);
        CopyText(region.name, sizeof region.name, kRegionNames[n - 1]);
        if (found) {
            // The write stands before && so that one failed row does not stop the rest; written
            // still remembers the failure. An existing region gets only its name refreshed.
            written = rt::XUpdate(&g_kshRgnTable) != 0 && written;
            continue;
        }
        region.num = n;
        std::snprintf(region.shrtNum, sizeof region.shrtNum, "%02u", static_cast<uint8_t>(n));
        written = rt::XInsert(&g_kshRgnTable) != 0 && written;
    }
    s_FinishCoffee_();
    if (!written) obligations::TellNotSaved();
}

bool ImportTreasury(uint8_t udk, uint8_t vdk, const char* name, uint16_t importDate) {
    OpenForScope openTreasuries(&g_kshDkuTable);
    OpenForScope openArchive(&g_kshDkuHistTable);
    DkuRecord& treasury = g_kshDku;
    char code[TextBytes(10)];
    // Values 5 and 12 give the code "0512" and, read in base 10, record number 512.
    std::snprintf(code, sizeof code, "%02u%02u", udk, vdk);
    const bool found = FindById(&g_kshDkuTable, treasury, static_cast<int32_t>(std::strtol(code, nullptr, 10)));
    // Only a changed name is archived: an import dated the 10th closes the old name on the 9th and
    // starts the new one on the 10th. With the same name the stored opening date stays.
    if (found && std::strcmp(treasury.name, name) != 0) {
        const uint16_t dayBefore = rt::XDateAdd(importDate, -1);
        DkuHistRecord& archived = g_dkuHist;
        rt::XSetIndex(&g_kshDkuHistTable, kHistByTreasuryAndEnd, VELTA_SOURCE_FILE, __LINE__);
        archived.rcd = treasury.rcd;
        archived.dtEnd = dayBefore;
        // An entry for this treasury and end day may exist from an earlier import of the same
        // date; then no second one is added.
        if (rt::XGetKey(&g_kshDkuHistTable, VELTA_SOURCE_FILE, __LINE__) == 0) {
            archived = {0, treasury.rcd, {}, {}, treasury.dtBeg, dayBefore};
            CopyText(archived.num, sizeof archived.num, treasury.num);
            CopyText(archived.name, sizeof archived.name, treasury.name);
            // Returns before the treasury is updated, so the old name is not overwritten without
            // an archive entry.
            if (rt::XInsertRecord(&g_kshDkuHistTable) == 0) return false;
        }
        treasury.dtBeg = importDate;
    }
    CopyText(treasury.num, sizeof treasury.num, code);
    CopyText(treasury.name, sizeof treasury.name, name);
    treasury.dtEnd = 0;
    if (found) return rt::XUpdate(&g_kshDkuTable) != 0;
    treasury.dtBeg = importDate;
    return rt::XInsert(&g_kshDkuTable) != 0;
}

bool ImportExecutor(int32_t code, const char* name) {
    OpenForScope open(&g_kshKvvTable);
    KvvRecord& executor = g_kshKvv;
    const bool found = FindById(&g_kshKvvTable, executor, code);
    // Padded to four digits: 42 becomes "0042".
    std::snprintf(executor.num, sizeof executor.num, "%04u", static_cast<unsigned>(code));
    CopyText(executor.name, sizeof executor.name, name);
    if (found) return rt::XUpdate(&g_kshKvvTable) != 0;
    // Only a new executor gets this field cleared; an update keeps the stored value.
    executor.del = 0;
    return rt::XInsert(&g_kshKvvTable) != 0;
}

bool RegionByCode(char* typed, CodeName& found) {
    return ByTypedCode(typed, {sql::kRegionByCode, "KshRgn_ShrtNum", 2, "KshRgn_Rcd", "KshRgn_Name"}, found);
}

bool TreasuryByCode(char* typed, CodeName& found) {
    return ByTypedCode(typed, {sql::kTreasuryByCode, "KshDKU_Num", 10, "KshDKU_Rcd", "KshDKU_Name"}, found);
}

bool RegionByRecord(int32_t record, CodeName& found) {
    MeroFD param = DataField("KshRgn_Rcd", &record, kTypeInt32);
    MeroFD code = DataField("KshRgn_ShrtNum", found.code, kTypeText, 2);
    // Set before the query, so it is filled even when nothing is found; the return value decides.
    found.record = record;
    return CodeAndName(sql::kRegionByRecord, &param, &code, "KshRgn_Name", found);
}

bool TreasuryByRecord(int32_t record, CodeName& found) {
    MeroFD param = DataField("KshDKU_Rcd", &record, kTypeInt32);
    MeroFD code = DataField("KshDKU_Num", found.code, kTypeText, 10);
    found.record = record;
    return CodeAndName(sql::kTreasuryByRecord, &param, &code, "KshDKU_Name", found);
}

}  // namespace velta::network
