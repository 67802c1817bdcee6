/*
 * Imports distributions in two stages, so that a bad file leaves the stored data untouched. The
 * file's records are first copied, with their codes looked up, into a temporary table through the
 * shared buffer g_imp. They are then read back in number order into a vector, and that vector goes
 * to the storing routine. Codes not found are collected in a protocol and do not stop the import,
 * while an unreadable record or a sum that cannot be stored ends it before the second stage. Scope
 * objects close the file, the protocol and the table on every way out.
 */
#include "distribution_import.h"

#include <string>
#include <vector>

#include "distribution_exchange.h"
#include "distribution_vdd_record.h"
#include "estimates/exports.h"
#include "import_stop.h"
#include "lookups.h"
#include "network_files_io.h"
#include "network_files_record.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;
using obligations::kDate;
using obligations::kInt32;
using obligations::kInt8;
using obligations::kSum;
using obligations::StoredField;
using obligations::TextField;

constexpr int kChooseFile = 6;
constexpr int kFileText = 12549;
constexpr uint32_t kWorkingOpen = 2 | kOpenTemporaryTable;

// The working base of the records read, in number order.
struct WorkingRecord {
    int32_t nmr;
    uint16_t dt;
    int8_t fond, bjt, type, mType;
    int32_t kpol, orgRcd, kekv, kekvRcd, kpk, kpkvRcd, kfk, kdbRcd;
    int64_t sum;
    char cmt[TextBytes(255)];
};
WorkingRecord g_imp;
// A short name for the buffer, used in the field table below. The fields keep these addresses, so
// filling g_imp is what fills the record to insert.
WorkingRecord& w = g_imp;
MeroFD g_impFields[] = {
    StoredField("KshImp_Nmr", nullptr, &w.nmr, kInt32),   StoredField("KshImp_Dt", nullptr, &w.dt, kDate),
    StoredField("KshImp_Fond", nullptr, &w.fond, kInt8),  StoredField("KshImp_Bjt", nullptr, &w.bjt, kInt8),
    StoredField("KshImp_Type", nullptr, &w.type, kInt8),  StoredField("KshImp_MType", nullptr, &w.mType, kInt8),
    StoredField("KshImp_KPOL", nullptr, &w.kpol, kInt32), StoredField("KshImp_OrgRcd", nullptr, &w.orgRcd, kInt32),
    StoredField("KshImp_KEKV", nullptr, &w.kekv, kInt32), StoredField("KshImp_KEKVRcd", nullptr, &w.kekvRcd, kInt32),
    StoredField("KshImp_KPK", nullptr, &w.kpk, kInt32),   StoredField("KshImp_KPKVRcd", nullptr, &w.kpkvRcd, kInt32),
    StoredField("KshImp_KFK", nullptr, &w.kfk, kInt32),   StoredField("KshImp_KDBRcd", nullptr, &w.kdbRcd, kInt32),
    StoredField("KshImp_Sum", nullptr, &w.sum, kSum),     TextField("KshImp_Cmt", nullptr, w.cmt),
};
constexpr FieldList g_impList = FieldsOf(g_impFields);
// 1 the number, repeated.
constexpr uint8_t kImpIndexes[] = {0x01, 1, Duplicates(1), 0};
TableDescr g_tKshImpVdd =
    TableDefinition("TKshImpVDD", "Импорт распределений", kTableTemporary, g_impList, nullptr, kImpIndexes);

class WorkingBase {
public:
    // The result is kept so that the destructor closes the table only if this object opened it.
    WorkingBase() : open_(rt::XOpenEx(&g_tKshImpVdd, kWorkingOpen) != 0) {}
    ~WorkingBase() {
        if (open_) rt::XClose(&g_tKshImpVdd);
    }
    WorkingBase(const WorkingBase&) = delete;
    WorkingBase& operator=(const WorkingBase&) = delete;
    bool Open() const { return open_; }

private:
    bool open_;
};

// The lines of codes not found, with the flag the protocol is shown by.
class Protocol {
public:
    Protocol() {
        f_HintOpen_("QZSYS:HLP\\PRD");
        f_HintClear_();
    }
    // Shown at the end of the import block, and only if something was flagged; a clean run ends
    // without a window.
    ~Protocol() {
        if (errors_) s_DisplayProtocol_(kEventOk, 0, 0, 0, 0);
        f_HintClose_();
    }
    Protocol(const Protocol&) = delete;
    Protocol& operator=(const Protocol&) = delete;

    // The code's record, or 0 with the line "format" of the file's field when it is not found.
    int32_t Found(int32_t record, const char* format, const char* fieldName) {
        // Passing the record through lets a lookup be wrapped in place. A refused code becomes 0
        // in the working record, which is still inserted, so one unknown code does not lose the
        // row.
        if (record != 0) return record;
        char line[TextBytes(255)];
        rt::XSPrintf(line, 255, format, VddField(fieldName));
        f_HintStr_(line);
        errors_ = true;
        return 0;
    }
    void Broken() { errors_ = true; }
    // The stop's line, and its box.
    void Stopped(const obligations::ImportStop& stop) {
        const std::string text = obligations::ImportStopText(stop);
        f_HintStr_(text.c_str());
        obligations::ShowImportStop(text);
        errors_ = true;
    }

private:
    rt::Proxy<kavune::f_HintOpen_> f_HintOpen_;
    rt::Proxy<kavune::f_HintStr_> f_HintStr_;
    rt::Proxy<kavune::f_HintClear_> f_HintClear_;
    rt::Proxy<kavune::f_HintClose_> f_HintClose_;
    rt::Proxy<kavune::s_DisplayProtocol_> s_DisplayProtocol_;
    bool errors_ = false;
};

// The file's record as a working record, its codes looked up; false when its sum cannot be stored exactly.
bool AppendWorking(Protocol& protocol) {
    // Tested before the buffer is touched, so a refused record leaves nothing in the working
    // table.
    if (!obligations::StoredExactly(g_vdd.s0)) return false;
    static rt::Proxy<decl::tervane::f_GetKEKVRcd_> f_GetKEKVRcd_;
    static rt::Proxy<decl::tervane::f_GetKPKVRcd_> f_GetKPKVRcd_;
    static rt::Proxy<decl::tervane::f_GetKDBRcd_> f_GetKDBRcd_;
    // Clearing is needed because the record links below are set only for nonzero codes; without it
    // a record with no code would inherit the previous record's link. A code of 0 counts as not
    // given and writes no protocol line.
    g_imp = {};
    g_imp.nmr = g_vdd.nrgl;
    g_imp.dt = g_vdd.dagl;
    const VddHeaderKind kind = KshDistrImportKind(g_vdd.sk, g_vdd.kpk, g_vdd.s1, g_vdd.s2);
    g_imp.fond = kind.fond;
    g_imp.bjt = kind.bjt;
    g_imp.type = kind.type;
    g_imp.kpol = g_file.kpol;
    if (g_file.kpol != 0)
        g_imp.orgRcd =
            protocol.Found(KshGetOrgByNetCd(g_file.kpol, 0), "Не найдена организация. Код: %D", "IMPORG_KPOL");
    g_imp.kekv = g_file.kekv;
    if (g_file.kekv != 0)
        g_imp.kekvRcd = protocol.Found(f_GetKEKVRcd_(g_file.kekv), "Не найден КЭКР: %D", "IMPORG_KEKV");
    g_imp.kpk = g_vdd.kpk;
    if (g_vdd.kpk != 0) g_imp.kpkvRcd = protocol.Found(f_GetKPKVRcd_(g_vdd.kpk), "Не найден КПКР: %D", "IMPORG_KPK");
    g_imp.kfk = g_file.kfk;
    if (g_file.kfk != 0) g_imp.kdbRcd = protocol.Found(f_GetKDBRcd_(g_file.kfk), "Не найден КДБ: %D", "IMPORG_KFK");
    // The scaling is covered by the exactness test at the top; moving it ahead of that test would
    // lose the guard.
    g_imp.sum = g_vdd.s0 * obligations::kCentsToStored;
    rt::XStrCopy(g_imp.cmt, g_vdd.naz, 255);
    rt::XInsert(&g_tKshImpVdd);
    return true;
}

// The working records in number order.
std::vector<VddImportRecord> WorkingRecords() {
    std::vector<VddImportRecord> records;
    CIndic indicator("Анализ полученных данных.", static_cast<int32_t>(rt::YRecCount(&g_tKshImpVdd)));
    // The index admits repeats, so rows of one number come out next to each other: numbers read as
    // 7, 3, 7 are returned as 3, 7, 7.
    rt::XSelectIndex(&g_tKshImpVdd, 1);
    for (rt::XTop(&g_tKshImpVdd); rt::XNext(&g_tKshImpVdd) != 0;) {
        VddImportRecord record{};
        record.number = g_imp.nmr;
        record.date = g_imp.dt;
        record.kind = {g_imp.fond, g_imp.bjt, g_imp.type};
        record.org = g_imp.orgRcd;
        record.kekv = g_imp.kekvRcd;
        record.kpkv = g_imp.kpkvRcd;
        record.kdb = g_imp.kdbRcd;
        record.sum = g_imp.sum;
        rt::XStrCopy(record.cmt, g_imp.cmt, 255);
        records.push_back(record);
        CIndic::Redraw(static_cast<int32_t>(records.size()));
    }
    CIndic::Close();
    return records;
}

}  // namespace

// Only a declined question gives 0. A cancelled file choice, a file that does not open and a
// stopped import give 1, just as a finished one does, so 1 is no proof that anything was stored.
int KshDistrImportVdd() {
    if (rt::XQueryBoxStr("Вопрос:", "%s", 0, 0, "Произвести импорт распределений?") != decl::maltorn::kAnswerYes)
        return 0;
    rt::EnvLinkScope link;
    FilePath path;
    if (!ChooseFile(path, kChooseFile, kFileText)) return 1;
    // Declared outside the block so that it outlives the file, the protocol and the working table.
    // At the closing brace they go in reverse order: the table closes, the protocol is shown if
    // flagged, then the file closes. Storing starts after that.
    std::vector<VddImportRecord> records;
    {
        const LayoutReader file("QZSYS:EXT\\KSH\\VDD.EXT", path.text);
        // The file the user chose is not passed over in silence.
        if (!file.Open()) {
            obligations::ShowUnopenedFile(path.text);
            return 1;
        }
        // The codes refused are shown before any question about replacing what is stored.
        Protocol protocol;
        const WorkingBase base;
        if (!base.Open()) return 1;
        // A record that cannot be read, or whose sum cannot be stored, stops the import before
        // anything is written: the file is not one to import.
        obligations::ImportStop stop;
        // The callback answers false to stop the reading, and first notes the file, the record and
        // the field at fault in stop.
        const RecordsRead read = ReadRecords(file, "Импорт распределений из DBF файла", [&](int32_t record) {
            if (AppendWorking(protocol)) return true;
            stop = {path.text, record, "S0"};
            return false;
        });
        // A stop that left the record at 0 did not come from the sum test, so it is reported as a
        // record that could not be read.
        if (read == RecordsRead::kStopped && stop.record == 0) stop = obligations::UnreadRecord(path.text);
        if (stop.record != 0) {
            protocol.Stopped(stop);
            return 1;
        }
        // A broken reading is not a stop: it flags the protocol, and the records read so far go on
        // to be stored.
        if (read == RecordsRead::kBroken) protocol.Broken();
        records = WorkingRecords();
    }
    KshDistrImportRecords(records);
    return 1;
}

}  // namespace velta::network
