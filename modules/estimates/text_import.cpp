#include "text_import.h"
#include "stop_question.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bilingual.h"
#include "code_lookups.h"
#include "estimate_tables.h"
#include "import_layouts.h"
#include "import_run.h"
#include "import_statements.h"
#include "import_stop.h"
#include "module_fields.h"
#include "organisation_network/exports.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/temp_indexes.h"
#include "velta/text.h"
#include "velta/values.h"
#include "velta/window_helpers.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;

rt::Proxy<decl::quentar::s_File_Select_> s_File_Select_;
rt::Proxy<decl::quentar::s_File_OpenCreate_> s_File_OpenCreate_;
rt::Proxy<decl::quentar::s_File_Proc_> s_File_Proc_;
rt::Proxy<decl::kavune::f_HintOpen_> f_HintOpen_;
rt::Proxy<decl::kavune::f_HintClear_> f_HintClear_;
rt::Proxy<decl::kavune::f_HintStr_> f_HintStr_;
rt::Proxy<decl::kavune::f_HintClose_> f_HintClose_;
rt::Proxy<decl::kavune::s_DisplayProtocol_> s_DisplayProtocol_;
rt::Proxy<decl::molvex::KshGetRMByCdSte_> KshGetRMByCdSte_;
rt::Proxy<decl::molvex::KshGetOrgRcd_> KshGetOrgRcd_;

constexpr const char* kLayout = "QZSYS:EXT\\KSH\\KSH_TXT.EXT";
constexpr int kPathChars = 260;
constexpr uint32_t kFileDialogMode = 1967379;
constexpr uint32_t kOpenFlags = 2 | 32 | 4096;
constexpr int kButtonOk = 60417;

constexpr Bilingual kTitle = {"Вопрос:", "Запитання:"};
constexpr Bilingual kQuestion = {"Произвести импорт строк в выбранную смету?",
                                 "Виконати імпорт рядків у вибраний кошторис?"};
constexpr Bilingual kUnknownKekv = {"Не найден КЭКР: ", "Не знайдено КЕКР: "};
constexpr Bilingual kUnknownKpkv = {"Не найден КПКР: ", "Не знайдено КПКР: "};
constexpr Bilingual kUnknownOrg = {"Не найдена организация. ЕГРПОУ: ", "Не знайдена установа. ЄДРПОУ: "};
constexpr Bilingual kUnknownRevenue = {"Не найден КДБ: ", "Не знайдений КДБ: "};
constexpr Bilingual kExistingRow = {"Уже существует строка КЭКР: ", "Вже існує рядок КЕКР: "};
constexpr Bilingual kExistingEdrpou = {" ЕГРПОУ: ", " ЄДРПОУ: "};

using EnvLink = rt::EnvLinkScope;

// The chosen file with every ',' read as ';': a copy in the temporary folder, removed when the
// import ends, so the user's file stays as it was. A file that cannot be read is read as it is.
class ReadableFile {
public:
    explicit ReadableFile(const char* chosen) : path_(chosen) {
        decl::quentar::IQuentarFile* file = s_File_OpenCreate_(chosen, kOpenFlags, 1);
        if (file == nullptr) return;
        const int64_t length = file->Size();
        std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
        const bool read = length > 0 && s_File_Proc_(file, decl::quentar::kFileRead, text.data(), length) == length;
        file->Release();
        if (!read) return;
        for (char& c : text)
            if (c == ',') c = ';';
        std::string copy = (std::filesystem::temp_directory_path() / "velta-import-XXXXXX").string();
        const int descriptor = mkstemp(copy.data());
        if (descriptor < 0) return;
        const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(descriptor);
        if (!written) {
            std::remove(copy.c_str());
            return;
        }
        copy_ = path_ = copy;
        length_ = static_cast<int32_t>(length);
    }
    ~ReadableFile() {
        if (!copy_.empty()) std::remove(copy_.c_str());
    }
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    const std::string& path() const { return path_; }
    int32_t length() const { return length_; }

private:
    std::string path_;
    std::string copy_;
    int32_t length_ = 0;
};

int64_t Cents(MeroFD* field) {
    int64_t cents = 0;
    MeroFD target = DataField("", &cents, kTypeSum, 0, 2);
    rt::XFldCopy(&target, field);
    return cents;
}

// The sums of the line: the months and the year (SUTVR) in the order of _KSH_IMP's sum fields.
constexpr int kYearSum = 13;
constexpr int kFirstMonth = 14;
constexpr int kLastMonth = kFirstMonth + kMonths - 1;
constexpr std::string_view kLayoutPrefix = "IMPORG_";

// What a line came to.
enum class Line : uint8_t { kPassed, kReported, kWritten, kStop };

// The file's field of the first sum of the line that KshDet cannot hold exactly; "" when all fit.
std::string InexactSum() {
    MeroFD* const* sums = ImportSumFields();
    for (int sum = kYearSum; sum <= kLastMonth; ++sum)
        if (!obligations::StoredExactly(Cents(sums[sum])))
            return std::string(std::string_view(sums[sum]->name).substr(kLayoutPrefix.size()));
    return {};
}

class RowImport {
public:
    RowImport() {
        const SystemInfo* info = maltorn::s_GetDornInfo_();
        const auto site = static_cast<int32_t>(info != nullptr ? info->site : 0);
        row_.kshRcd = g_tervane.rcd;
        row_.srk = static_cast<int8_t>(KshGetRMByCdSte_(site));
        row_.krk = SiteNetCode();
    }

    // The line just read; at a stop, `field` names the file's field at fault.
    Line Take(std::string& field) {
        const TextImportCodes& line = g_textImportCodes;
        if (field = InexactSum(); !field.empty()) return Line::kStop;
        if (line.year != g_values.year || line.fund != g_tervane.fond || line.kekv == 0) return Line::kPassed;
        KshDetRecord& row = g_kshDet;
        row = row_;
        row.kekvRcd = KekvRecord(line.kekv);
        if (row.kekvRcd == 0) return Report(InLanguage(kUnknownKekv) + std::to_string(line.kekv));
        if (line.kpk == 0) return Line::kPassed;
        row.kpkvRcd = KpkvRecord(line.kpk);
        if (row.kpkvRcd == 0) return Report(InLanguage(kUnknownKpkv) + std::to_string(line.kpk));
        std::string edrpou = line.edrpou;
        edrpou.erase(edrpou.find_last_not_of(' ') + 1);
        if (edrpou.empty()) return Line::kPassed;
        row.orgRcd = KshGetOrgRcd_(edrpou.c_str());
        if (row.orgRcd == 0) return Report(InLanguage(kUnknownOrg) + edrpou);
        if (line.revenueCode != 0) {
            row.kdbRcd = RevenueCodeRecord(line.revenueCode);
            if (row.kdbRcd == 0) return Report(InLanguage(kUnknownRevenue) + std::to_string(line.revenueCode));
        }
        // The existing row's check guards the insert: both run in the line's savepoint.
        rt::TableTransaction transaction(&g_kshDetTable);
        if (!transaction.IsOpen()) return Line::kStop;
        int64_t existing = 0;
        MeroFD found = DataField("prmKshDetRcd", &existing, kTypeInt64);
        if (RunOnRecord(sql::kFindDuplicateRow, g_kshDetTable, {}, {&found}))
            return Report(InLanguage(kExistingRow) + std::to_string(line.kekv) + " КПКР: " + std::to_string(line.kpk) +
                          InLanguage(kExistingEdrpou) + edrpou + " КДБ: " + std::to_string(line.revenueCode));
        MeroFD* const* sums = ImportSumFields();
        const int64_t year = TableSum(Cents(sums[kYearSum]));
        if (g_tervane.detail == 0) {
            for (int month = 0; month < kMonths; ++month)
                row.sums.month[month] = TableSum(Cents(sums[kFirstMonth + month]));
            row.sums.total = year;
        }
        row.sums.year = year;
        NumberRecord(g_kshDetTable);
        return RunOnRecord(sql::kInsertImportRow, g_kshDetTable) && transaction.Commit() == 1 ? Line::kWritten
                                                                                              : Line::kStop;
    }

private:
    static Line Report(const std::string& line) {
        f_HintStr_(line.c_str());
        return Line::kReported;
    }

    KshDetRecord row_{};
};

// The lines of the open file into the estimate, all in one transaction with a savepoint per line;
// the hint window gets a line for each line reported and for a stop. A stop (a line the file cannot
// give, a sum KshDet cannot hold, a write that failed) or the user's break keeps the lines before it.
// The state: 0 nothing to show, 1 lines reported, 2 broken off or stopped.
int ImportLines(const char* chosen) {
    rt::TableTransaction run(&g_kshDetTable);
    if (!run.IsOpen()) {
        obligations::TellNotSaved();
        return 0;
    }
    RowImport rows;
    int state = 0;
    obligations::ImportStop stop;
    int32_t line = 1;
    for (; rt::ExReadNext() != 0; ++line) {
        CIndic::Redraw(line);
        if (obligations::StopRequested()) {
            state = 2;
            break;
        }
        std::string field;
        const Line taken = rows.Take(field);
        if (taken == Line::kReported) state = 1;
        if (taken == Line::kStop) {
            stop = {chosen, line, field};
            break;
        }
    }
    if (stop.record == 0 && state != 2) stop = obligations::UnreadRecord(chosen);
    if (stop.record != 0) {
        const std::string text = obligations::ImportStopText(stop);
        f_HintStr_(text.c_str());
        obligations::ShowImportStop(text);
        state = 2;
    }
    if (run.Commit() != 1) obligations::TellNotSaved();
    return state;
}

}  // namespace

int ImportTextRows() {
    if (rt::XQueryBoxStr(InLanguage(kTitle), InLanguage(kQuestion), 0, 0) == decl::maltorn::kAnswerNo) return 0;
    EnvLink link;
    char chosen[TextBytes(kPathChars)] = "";
    if (s_File_Select_(chosen, 0, 255, 6, static_cast<int>(kFileDialogMode)) == 0) return 1;
    ReadableFile file(chosen);
    if (rt::ExLoadLayout(kLayout) == 0) return 1;
    // The file the user chose is not passed over in silence.
    if (rt::ExSetFile(file.path().c_str()) == 0 || rt::ExOpen(0) == 0) {
        obligations::ShowUnopenedFile(chosen);
        return 1;
    }

    f_HintOpen_("QZSYS:HLP\\PRD");
    f_HintClear_();
    CIndic indicator("Импорт сметы", file.length());
    rt::s_TmpSetIndexPrm(&g_kshDetTable, 2, __FILE_NAME__, __LINE__);
    const int state = ImportLines(chosen);
    CIndic::Close();
    if (state != 0) s_DisplayProtocol_(kButtonOk, 0, 0, 0, 0);
    f_HintClose_();
    rt::s_PrevSetIndexPrm(&g_kshDetTable, __FILE_NAME__, __LINE__);
    rt::ExClose();
    return 1;
}

}  // namespace velta::estimates
