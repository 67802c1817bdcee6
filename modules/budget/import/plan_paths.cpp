#include "plan_paths.h"

#include "report_bulk.h"
#include "report_engine.h"
#include "table_definition.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "work_base.h"

namespace velta::budget {

namespace {

using obligations::kInt32;
using obligations::StoredField;
using obligations::TextField;

constexpr size_t kCodeChars = 50;
constexpr size_t kNameChars = 255;

// The base's record: path key, parent path key, code, name, tree level and first-level key.
struct ImportPathRecord {
    int32_t key;
    int32_t parentKey;
    char code[TextBytes(kCodeChars)];
    char name[TextBytes(kNameChars)];
    int32_t treeLevel;
    int32_t firstLevelItem;
};
ImportPathRecord g_path;

MeroFD g_pathFields[] = {
    StoredField("BdjR_CRCRcd", "Ключ строки", &g_path.key, kInt32),
    StoredField("BdjR_CRCPRcd", "Ключ родителя", &g_path.parentKey, kInt32),
    TextField("BdjR_Cd", "Код записи", g_path.code),
    TextField("BdjR_Nm", "Наименование", g_path.name),
    StoredField("BdjR_TreeLev", "уровень в дереве", &g_path.treeLevel, kInt32),
    StoredField("BdjR_FRcd", "ИД элемента", &g_path.firstLevelItem, kInt32),
};
constexpr FieldList g_pathList = FieldsOf(g_pathFields);
TableDescr g_pathShape = TableDefinition("BdjImpBase", "Аналитика импорта", kTableArray, g_pathList, nullptr, nullptr);

constexpr uint32_t kByKey = 1;
constexpr uint32_t kByParentAndCode = 2;

TableDescr* g_base = nullptr;  // the module's one work base of the import

void TrimCode(void* /*argument*/) { rt::XStrTrim(g_path.code); }

}  // namespace

TableDescr* BdjImpBase_Open() {
    BdjImpBase_Free();
    g_base = OpenWorkBase(&g_pathShape, g_pathShape.name);
    if (g_base == nullptr) return nullptr;
    if (rt::XHasIndex(g_base, kByKey) == 0) rt::XDefineIndex(g_base, kByKey, "BdjR_CRCRcd");
    if (rt::XHasIndex(g_base, kByParentAndCode) == 0)
        rt::XDefineIndex(g_base, kByParentAndCode, "BdjR_TreeLev,BdjR_CRCPRcd,BdjR_Cd");
    return g_base;
}

void BdjImpBase_Free() {
    FreeWorkBase(g_base);
    g_base = nullptr;
}

void FillImportPaths(CBldBdjTreeAndCrc32& engine, TableDescr* base) {
    rt::XSelectIndex(base, kByParentAndCode);
    BulkWrite write(base);
    if (!write.Open()) return;
    engine.WalkReportRows(0, 1, base, TrimCode, nullptr, true, nullptr);
    write.Commit();
}

uint32_t FindImportPath(TableDescr* base, std::span<const std::string> codes, int32_t levels) {
    rt::XSelectIndex(base, kByParentAndCode);
    uint32_t parent = 0;
    for (int32_t level = 1; level <= levels; ++level) {
        const size_t at = static_cast<size_t>(level - 1);
        // The file gives no code past its last level field: such a path is never found.
        if (at >= codes.size()) return 0;
        rt::XClearRecord(base);
        g_path.treeLevel = level;
        g_path.parentKey = static_cast<int32_t>(parent);
        rt::XStrCopy(g_path.code, codes[at].c_str(), kCodeChars);
        if (rt::XFastGetKey(base, __FILE_NAME__, __LINE__) == 0) return 0;
        parent = static_cast<uint32_t>(g_path.key);
    }
    return parent;
}

}  // namespace velta::budget
