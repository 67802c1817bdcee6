/*
 * Brings server tables to the structure of their descriptions in passes: one for the general data
 * as firm 0, then one per firm in ascending number. The worker connects, points the aliases at the
 * root, reads the registry into the shared Tables() map and attaches a description to each entry.
 * Each pass walks that whole map, lets PassOf choose by type and usage mask, and has ConvertOne
 * convert, rebuild or create the table. A failing table gets a box and lowers the final result
 * without stopping the run. Once the registry is read, both exits go through EndConversion, which
 * frees the descriptions.
 */
#include "table_conversion.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>

#include "boxes.h"
#include "catalogue_connection.h"
#include "long_operation.h"
#include "paths.h"
#include "platform_binding.h"
#include "platform_tables.h"
#include "progress_dialogs.h"
#include "result_codes.h"
#include "table_registry.h"
#include "temp_constraints.h"
#include "velta/abi/ascii_case.h"
#include "velta/module.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr uint32_t kCreateMode = 0x42;
constexpr const char* kTypesFile = "QZSRV:PIC\\def.psc";
constexpr const char* kErrorTitle = "Ошибка";

// Registry types as PassOf reads them. The registry reader leaves types 6 and 9 out of the map;
// type 4, which it keeps, has no name here and is reported as unknown.
enum Kind : uint8_t {
    kShared = 1,
    kAllFirms = 2,
    kGeneral = 3,
    kOwnFirms = 5,
    kNotConverted = 6,
    kFirmsSeven = 7,
    kFirmsEight = 8,
    kSkipped = 9,
    kOracleTen = 10,
    kOracleEleven = 11,
};

// Whether every firm uses the table: the general data then keeps none of it. A usage row holds
// 128 bytes, so those are what tell.
bool EveryFirmUses(const UsageMask& mask) {
    for (size_t at = 0; at < kUsageBytes; ++at)
        if (mask[at] == 0) return false;
    return true;
}

enum class Pass { Convert, Skip, Unknown };

// Whether the pass of the firm (0: the general data) converts the table.
Pass PassOf(const TableInfo& info, unsigned firm) {
    // Compared at the end with whether this is a firm's pass. A kGeneral table leaves it false, so
    // firm 0 converts the table (false == false) and firm 3 skips it (false against true).
    bool forFirms = false;
    switch (info.type) {
        case kShared:
            // Firm numbers start at 1 and bits at 0, so firm 9 is looked up as bit 8; the range
            // test comes first to keep TestBit inside the mask. For firm 0 a mask with no zero
            // usage byte gives true, which makes the general pass skip the table.
            forFirms = firm == 0 ? EveryFirmUses(info.mask)
                                 : firm <= kMaskBytes * 8 && rt::g_meroFormat->TestBit(info.mask.data(), firm - 1) != 0;
            break;
        case kAllFirms:
        case kOwnFirms:
        case kFirmsSeven:
        case kFirmsEight:
            forFirms = true;
            break;
        case kGeneral:
            break;
        case kNotConverted:
        case kSkipped:
            return Pass::Skip;
        case kOracleTen:
        case kOracleEleven:
            // Without the Oracle kind these tables are left alone in every pass; with it they go
            // to the firms, as kAllFirms does.
            if (!State().oracleKind) return Pass::Skip;
            forFirms = true;
            break;
        default:
            return Pass::Unknown;
    }
    return forFirms == (firm != 0) ? Pass::Convert : Pass::Skip;
}

// Whether the descriptor's file lies under QZSYS or QZSRV.
bool InCatalogue(const char* file) {
    // At most five characters are compared, so QZSRV:DAT\X.DT matches and C:\X.DT does not.
    const std::string_view head(file, strnlen(file, 5));
    return ascii::SameName(head, "QZSYS") || ascii::SameName(head, "QZSRV");
}

void NoProgress(int64_t) {}

// Converts one table at its place in the firm's database, or creates it there; false after the box
// of a failure.
bool ConvertOne(const std::string& identifier, TableDescr* base, const std::string& dataFolder, unsigned firm) {
    // Only the bare file name is kept from the description's path. The same description serves
    // every pass and BaseSetFile rewrites its path below, so keeping the folder would carry one
    // firm's folder into the next.
    std::array<char, kLongestPath> real{};
    g_meroAliasService->RealPath(real.data(), real.size(), base->file);
    const std::string fileName = std::filesystem::path(real.data()).filename().string();
    const std::string folder = firm == 0 ? std::string() : FirmFolder(firm);
    const std::string target = "QZSRV:DAT\\" + (folder.empty() ? std::string() : folder + "\\") + fileName;
    BaseSetFile(base, target);
    // The target goes through the alias while the data source names the real folder; both must
    // lead to the same database, with no firm folder for firm 0.
    const std::string dataSource = "DSQ=" + dataFolder + (folder.empty() ? std::string() : "\\" + folder);
    IMeroUnknown* present = nullptr;
    if (rt::g_meroDB->ServerTable(dataSource.c_str(), identifier.c_str(), &present) == 0 && present != nullptr) {
        present->Release();
        const int converted = rt::g_meroBaseService->ConvertStructure(base, target.c_str());
        // These three answers end the table as done; any other leads to a Rebuild, where non-zero
        // is success and zero brings the box.
        if (converted == 0 || converted == 1 || converted == -1) return true;
        if (rt::g_meroBaseService->Rebuild(base, 0, 0, NoProgress) != 0) return true;
        ShowBox("Таблица " + identifier + " не сконвертирована.", kErrorTitle, kBoxIconError);
        return false;
    }
    if (BaseCreate(base, kCreateMode) != 0) {
        XClose(base);
        return true;
    }
    ShowBox("Таблица " + identifier + " не создана.", kErrorTitle, kBoxIconError);
    return false;
}

// Ends the run: the descriptions freed and the dialog ended with the result.
void EndConversion(int result) {
    FreeTableDescrs();
    EndProgress(result);
}

// Builds each table's description from its file; false when the shared types are missing (after
// their box), and `described` false when a table's description failed.
bool BuildTableDescrs(bool& described) {
    ShowProgressText(kOperationLabel, Localised("Построение описаний таблиц", "Побудова описів таблиць"));
    ShowProgressText(kTableLabel, "");
    MoveProgressBar(kTableUpdateBar, 0);
    StartProgressBar(kTableUpdateBar, static_cast<int>(Tables().size()));
    // With no tables there is nothing to describe, so the types file is not required.
    if (Tables().empty()) return true;
    if (g_meroAliasService->FileExists(kTypesFile) == 0) {
        ShowBox(std::string("Путь ") + kTypesFile + " не найден. ", "Ошибка!", kBoxOk);
        return false;
    }
    IMeroDataManager* manager = LibraryDataManager();
    if (manager == nullptr || manager->LoadTypedefByPic(kTypesFile) != 0) {
        ShowBox("!LoadTypedefByPic", "Ошибка!", kBoxOk);
        return false;
    }
    int position = 0;
    for (auto& [identifier, info] : Tables()) {
        MoveProgressBar(kTableUpdateBar, ++position);
        const std::string pic = "QZSRV:PIC\\" + info.pic;
        if (manager->BaseFromPic(pic.c_str(), identifier.c_str(), 1, &info.base) == 0 && info.base != nullptr) continue;
        // Null marks the table as undescribed: ConvertTable passes over it and FreeTableDescrs
        // does not free it. The loop goes on, so each failing description gets its own box.
        info.base = nullptr;
        ShowBox("Ошибка построения описания таблицы\n" + identifier + "\nпо файлу\n" + pic, kErrorTitle, kBoxIconError);
        // The flag is only ever lowered here, so the caller must pass it in as true.
        described = false;
    }
    return true;
}

}  // namespace

// Needs Tables() filled and described beforehand; on an empty map it converts nothing and returns
// true.
bool ConvertTable(const std::string& rootFolder, unsigned firm) {
    ShowProgressText(kTableLabel, Localised("Таблица:", "Таблиця:"));
    // The switch may be absent, hence the null tests. The 1 here is paired with the 0 after the
    // loop, so nothing in between may return early.
    if (g_meroModeSwitch != nullptr) g_meroModeSwitch->Switch(1);
    const std::string dataFolder = rootFolder + "\\Dat";
    bool converted = true;
    int position = 0;
    for (auto& [identifier, info] : Tables()) {
        ShowProgressText(kTableText, identifier);
        MoveProgressBar(kTableUpdateBar, ++position);
        if (info.base == nullptr || info.base->file == nullptr || info.type == kSkipped) continue;
        const Pass pass = PassOf(info, firm);
        if (pass == Pass::Unknown) ShowBox("Неивестный тип базы!", identifier, kBoxOk);
        if (pass != Pass::Convert || !InCatalogue(info.base->file)) continue;
        // ConvertOne stands left of the && so that it runs even after an earlier table failed; the
        // other way round, the first failure would stop all later conversions.
        converted = ConvertOne(identifier, info.base, dataFolder, firm) && converted;
    }
    if (g_meroModeSwitch != nullptr) g_meroModeSwitch->Switch(0);
    ShowProgressText(kTableLabel, "");
    ShowProgressText(kTableText, "");
    return converted;
}

void ConvertWorker(const std::string& rootFolder) {
    if (!WaitForStart()) return;
    const std::string dataFolder = rootFolder + "\\Dat";
    if (const int connected = ConnectFromDsnFile(ProgressDialog(), rootFolder + "\\Dos\\root.dsn", dataFolder);
        connected != kDone)
        return EndProgress(connected);
    if (const int firms = ForEachFirmDsn(ProgressDialog(), rootFolder); firms != kDone) return EndProgress(firms);
    // Set before the registry is read, because its table files and the firms' DSN files are
    // reached by QZSRV: paths.
    for (const char* alias : {"QZSRV", "QZDAT", "QZSYS"}) g_meroAliasService->SetAlias(alias, rootFolder.c_str());
    // A failed read returns before it adds an entry, so this exit has no descriptions to free.
    if (ReadTableRegistry() != 0) return EndProgress(-1);
    bool done = true;
    // A single failed description only turns done false and the other tables are still converted;
    // missing shared types end the run here.
    if (!BuildTableDescrs(done)) return EndConversion(kMissingOrNotCreated);
    const std::set<unsigned> firms = FirmsWithDsnFile();
    ShowProgressText(kOperationLabel, Localised("Конвертирование таблиц:", "Конвертація таблиць:"));
    ShowProgressText(kTableLabel, "");
    MoveProgressBar(kTableUpdateBar, 0);
    ShowProgressText(kFirmText, Localised("Общие данные", "Загальні дані"));
    DropTempConstraints(dataFolder, 0);
    done = ConvertTable(rootFolder, 0) && done;
    for (unsigned firm : firms) {
        std::array<char, 64> label{};
        // The localised text is itself the format, so each language must keep exactly one %u.
        std::snprintf(label.data(), label.size(), Localised("Предприятие %u", "Підприємство %u"), firm);
        MoveProgressBar(kTableUpdateBar, 0);
        ShowProgressText(kFirmText, label.data());
        DropTempConstraints(dataFolder, firm);
        done = ConvertTable(rootFolder, firm) && done;
    }
    EndConversion(done ? kDone : kMissingOrNotCreated);
}

// Supplies only the texts; the messages are handled by TableUpdateDialog, which the clearing
// dialog uses too.
intptr_t ConvertDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return TableUpdateDialog(dialog, message, wParam,
                             {Localised("Конвертирование таблиц", "Конвертація таблиць"),
                              Localised("Конвертирование таблиц предприятия:", "Конвертація таблиць підприємства:"),
                              Localised("Таблица:", "Таблиця:")});
}

}  // namespace velta::penrook
