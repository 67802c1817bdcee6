/*
 * Brings entries into two dictionary tables in two ways. A fill copies a system dictionary into a
 * table that is still empty, within one transaction. An import reads a file the user picks through
 * a layout whose variables are tied to g_in, and for each record a callback hands the values found
 * there to ImportTreasury or ImportExecutor. The linked dictionary, the date form and both imports
 * share g_in, so its members need fixed addresses for the whole run.
 */
#include "dictionary_imports.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "form_endings.h"
#include "import_stop.h"
#include "named_query.h"
#include "network_dictionaries.h"
#include "network_files_io.h"
#include "network_tables.h"
#include "open_for_scope.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/exchange.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace ob = obligations;
using decl::maltorn::kAnswerNo;
using decl::maltorn::kAnswerYes;

constexpr int32_t kTreasuryDictionary = 1967374;
constexpr int32_t kExecutorDictionary = 1967375;
constexpr int kFileDialogMode = 6;
constexpr int kFileDialogText = 0x3105;
constexpr uint32_t kDateControl = 0x6000001;
constexpr const char* kQuestionTitle = "Вопрос:";
constexpr size_t kNumChars = 10;
constexpr size_t kNameChars = 255;

// The layouts' values, module-static: the linked dictionary points at them.
struct ImportValues {
    char dkuNum[TextBytes(10)];
    char dkuName[TextBytes(255)];
    uint8_t udk;
    uint8_t vdk;
    int32_t kvvCode;
    char kvvName[TextBytes(255)];
    uint16_t dateBegin;  // prmKshDtBeg: the import date
    uint16_t dateEnd;    // prmKshDtEnd: the day before it
};
ImportValues g_in;
// The first field is also the one the date form binds to its control, so the date the user enters
// lands directly in g_in.
MeroFD g_dateFields[] = {
    ob::StoredField("prmKshDtBeg", nullptr, &g_in.dateBegin, ob::kDate),
    ob::StoredField("prmKshDtEnd", nullptr, &g_in.dateEnd, ob::kDate),
};

rt::FormFrame<> g_dateForm("FIN\\wKshDKUReq");

// One row of a system dictionary as a fill writes it.
struct DictionaryRow {
    int32_t code;
    char shortName[TextBytes(255)];
    char longName[TextBytes(255)];
};

// The table's rows from its system dictionary, inside the transaction whose check found it empty.
template <class Record>
bool Fill(TableDescr* table, Record& record, int32_t dictionary, const char* caption) {
    ob::OpenForScope open(table);
    rt::TableTransaction transaction(table);
    // A table that already has rows is left as it is, and the caller gets false just as when the
    // transaction did not open.
    if (!transaction.IsOpen() || rt::XNotEmpty(table) != 0) return false;
    DictionaryRow row{};
    int32_t number = dictionary;
    MeroFD param = DataField("pSprSpr", &number, kTypeInt32);
    // The columns point into the single `row`, which each Next() overwrites; the loop therefore
    // stores a copy per record.
    MeroFD columns[] = {DataField("fCd", &row.code, kTypeInt32), DataField("fNmShort", row.shortName, kTypeText, 255),
                        DataField("fNmLong", row.longName, kTypeText, 255)};
    // All rows are collected before the first insert. That gives the indicator its total, and the
    // query ends with its block before writing begins.
    std::vector<DictionaryRow> rows;
    {
        ob::NamedQuery query(sql::kSystemDictionary, {&param}, {&columns[0], &columns[1], &columns[2]});
        if (!query.Run()) return false;
        while (query.Next()) rows.push_back(row);
    }
    CIndic indicator(caption, static_cast<int32_t>(rows.size()));
    bool written = true;
    int32_t done = 0;
    for (const DictionaryRow& entry : rows) {
        // Cleared for each entry, so members not set below carry nothing over from the entry
        // before.
        record = {};
        record.rcd = entry.code;
        rt::XStrCopy(record.num, entry.shortName, kNumChars);
        rt::XStrCopy(record.name, entry.longName, kNameChars);
        // After the first refused insert no more are tried, though the loop still moves the
        // indicator: if the third of five rows fails, the fourth and fifth are not written.
        written = written && rt::XInsert(table) != 0;
        CIndic::Redraw(++done);
    }
    CIndic::Close();
    // Commit is not called once an insert has failed, and a commit result other than 1 makes the
    // fill false as well.
    return written && transaction.Commit() == 1;
}

// The date form: the server's date preset; false when the user left it.
bool AskImportDate() {
    // The plus sign turns the lambda, which captures nothing, into a plain function pointer for
    // the callback.
    const CFormCallback callback(+[](int event, intptr_t) {
        if (event == kEventOpened && rt::g_meroWindow != nullptr)
            rt::g_meroWindow->BindControl(&g_dateForm, kDateControl, &g_dateFields[0]);
        if (event == kEventOk) rt::XEndForm(kEventOk);
        EndOnCancel(event);
        return 0;
    });
    // Set before the form runs, because the control is bound to this value as the form opens.
    g_in.dateBegin = maltorn::s_GetSrvDateTime_(0);
    return rt::XRunForm(&g_dateForm, &callback, &rt::g_meroModule) == kEventOk;
}

// The user's file through the layout, open for reading; closed again when the import ends.
class ImportFile {
public:
    explicit ImportFile(const char* layout) {
        // The reader is created only for a chosen file, which lets Open() stay silent when the
        // dialog was left and tell the user when a file does not open.
        if (ChooseFile(path_, kFileDialogMode, kFileDialogText)) reader_.emplace(layout, path_.text);
    }
    // False when no file was chosen, or when the chosen one does not open (told).
    bool Open() const {
        if (!reader_.has_value()) return false;
        if (!reader_->Open()) obligations::ShowUnopenedFile(path_.text);
        return reader_->Open();
    }
    // Its records through `write` (network_files_io.h).
    bool Import(const char* caption, TableDescr& table, const std::function<bool()>& write) const {
        // To be called only after Open() has returned true, since the reader is used here without
        // a test.
        return ImportRecords(*reader_, path_.text, caption, table, write);
    }

private:
    // Declared before the reader, so the path is destroyed after the reader that was given it.
    FilePath path_;
    std::optional<LayoutReader> reader_;
};

}  // namespace

bool FillTreasuries() { return Fill(&g_kshDkuTable, g_kshDku, kTreasuryDictionary, "Инициализация справочника ДКУ"); }

bool FillExecutors() { return Fill(&g_kshKvvTable, g_kshKvv, kExecutorDictionary, "Инициализация справочника КВВ"); }

int ImportTreasuries() {
    // Only the answer no gives 0; every later way out returns 1, whether or not records were
    // imported.
    if (rt::XQueryBoxStr(kQuestionTitle, "%s", 0, 0, "Произвести импорт справочника ДКУ?") == kAnswerNo) return 0;
    // Created before the file and so released after it, which keeps the link in place until the
    // reader is gone.
    rt::EnvLinkScope link;
    ImportFile file("QZSYS:EXT\\KSH\\SPRDKU.EXT");
    if (!file.Open()) return 1;
    if (!AskImportDate()) return 1;
    // A date emptied in the form arrives as 0 and is refused before the day before it is worked
    // out.
    if (g_in.dateBegin == 0) {
        rt::XMessBoxStr("Импорт справочника ДКУ", "Вы не указали дату.\\nИмпорт отменен", 0, 0);
        return 1;
    }
    // An import dated the 15th gives the 14th here.
    g_in.dateEnd = rt::XDateAdd(g_in.dateBegin, -1);
    // The archive check and the rows it guards share the record's savepoint.
    file.Import("Импорт справочника ДКУ", g_kshDkuTable, [] {
        // Both numbers are padded to two digits and joined: 4 and 12 give "0412". Even two values
        // of 255, the most a uint8_t holds, make six characters and fit the buffer.
        std::snprintf(g_in.dkuNum, sizeof g_in.dkuNum, "%02u%02u", g_in.udk, g_in.vdk);
        return ImportTreasury(g_in.udk, g_in.vdk, g_in.dkuName, g_in.dateBegin);
    });
    return 1;
}

int ImportExecutors() {
    if (rt::XQueryBoxStr(kQuestionTitle, "%s", 0, 0, "Произвести импорт справочника КВВ?") == kAnswerNo) return 0;
    rt::EnvLinkScope link;
    ImportFile file("QZSYS:EXT\\KSH\\SPRKVV.EXT");
    if (!file.Open()) return 1;
    // Unlike the treasury import this one asks for no date; the code and name go on exactly as the
    // layout read them.
    file.Import("Импорт справочника КВВ", g_kshKvvTable, [] { return ImportExecutor(g_in.kvvCode, g_in.kvvName); });
    return 1;
}

// Ties each variable name to a member of g_in, which is where the import callbacks look for the
// record just read. A new layout variable needs both a member there and a line here.
std::vector<obligations::LayoutVariable> DictionaryImportVariables() {
    using obligations::VariableOf;
    return {
        VariableOf("IMPDKU_NUM", g_in.dkuNum),   VariableOf("IMPDKU_NAME", g_in.dkuName),
        VariableOf("IMPDKU_UDK", g_in.udk),      VariableOf("IMPDKU_VDK", g_in.vdk),
        VariableOf("IMPKVV_CODE", g_in.kvvCode), VariableOf("IMPKVV_NAME", g_in.kvvName),
    };
}

std::vector<FdHead*> ImportDateFields() { return {&g_dateFields[0], &g_dateFields[1]}; }

}  // namespace velta::network
