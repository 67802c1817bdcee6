// The data manager's tables described by the platform's description files (pic_tables.h), the
// files found through the catalogue aliases.
#include <array>
#include <fstream>

#include "core/host.h"
#include "objects.h"
#include "platform.h"

namespace velta::host {

namespace {

constexpr size_t kLongestPath = 4096;

// A null path, an absent host and an alias that does not resolve all give a stream that was never
// opened, so callers cover these and an unopenable file with one is_open() test.
std::ifstream OpenDescription(const char* path) {
    std::array<char, kLongestPath> real{};
    Host* host = Host::Current();
    if (path == nullptr || host == nullptr ||
        host->platform().aliasService().RealPath(real.data(), real.size(), path) == 0)
        return {};
    return std::ifstream(real.data());
}

}  // namespace

int DataManagerObject::LoadTypedefByPic(const char* path) {
    std::ifstream in = OpenDescription(path);
    if (!in.is_open()) return 1;
    std::optional<PicTypes> types = ReadPicTypes(in);
    if (!types) return 1;
    // Replaced only once the whole file has been understood; after a failure the earlier types
    // still serve BaseFromPic.
    picTypes_ = std::move(*types);
    return 0;
}

int DataManagerObject::BaseFromPic(const char* path, const char* identifier, int, TableDescr** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    std::ifstream in = OpenDescription(path);
    if (!in.is_open() || identifier == nullptr) return 1;
    const std::optional<PicTable> described = ReadPicTable(in, identifier, picTypes_);
    if (!described) return 1;
    std::vector<MeroFD*> fields;
    for (const PicField& field : described->fields) {
        MeroFD* made = nullptr;
        CreateFD(field.type.type, field.type.length, field.type.decimals, field.name.c_str(), 0, 0, &made);
        fields.push_back(made);
    }
    fields.push_back(nullptr);
    TableDescr* table = nullptr;
    if (CreateTable(kTableFile, identifier, fields.data(), described->file.c_str(), &table) != 0) {
        // Takes off the closing null, leaving just the fields made above to be freed.
        fields.pop_back();
        for (MeroFD* field : fields) FreeBase(field);
        return 1;
    }
    // Relies on CreateTable having appended the new table last. The descriptor must point into the
    // vectors the Table keeps, since the local ones end with this call.
    Table& kept = *tables_.back();
    kept.ownFields = std::move(fields);
    kept.indexes = described->indexes;
    kept.descriptor.fields = kept.ownFields.data();
    kept.descriptor.indexes = kept.indexes.data();
    *out = table;
    return 0;
}

}  // namespace velta::host
