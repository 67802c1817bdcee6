// What the exchange read targets share: a layout with a column of each type over fields of those
// types, and the read of a file to its end, each value put into its field as the component does.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "exchange/field_text.h"
#include "exchange/layout.h"
#include "exchange/record_file.h"
#include "velta/abi/fd.h"

namespace velta::fuzz {

constexpr uint32_t kByteType = 0x11;  // the platform's one-byte number

inline const char kColumns[] =
    "field F_NAME NAME C 20\nfield F_SUM SUMA N 20 2\nfield F_DAY DOK D\nfield F_FLAG FLAG L\n";

inline exchange::Layout LayoutOf(const std::string& head) {
    exchange::Layout layout;
    std::string error;
    if (!exchange::ParseLayout(head + kColumns, layout, error)) std::abort();
    return layout;
}

// Reads every record the bytes give as a file of the layout; a refusal must say why.
inline void ReadAll(const exchange::Layout& layout, const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/velta-exchange-fuzz-" + std::to_string(::getpid());
    static const struct Removal {
        ~Removal() { std::remove(path.c_str()); }
    } removal;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    char name[4 * 20 + 1] = "";
    int64_t sum = 0;
    uint16_t day = 0;
    uint8_t flag = 0;
    MeroFD fields[] = {DataField("F_NAME", name, kTypeText, 20), DataField("F_SUM", &sum, kTypeSum, 0, 2),
                       DataField("F_DAY", &day, kTypeDate), DataField("F_FLAG", &flag, kByteType)};
    std::string error;
    auto file = exchange::OpenRecordFile(layout, path, error);
    if (file == nullptr) {
        if (error.empty()) std::abort();
        return;
    }
    exchange::Record record;
    while (file->Read(record, error)) {
        if (record.size() != layout.columns.size()) std::abort();
        // A value its field refuses is the record's matter, not the file's.
        for (size_t i = 0; i < record.size(); ++i) {
            std::string refusal;
            if (!exchange::TextToField(record[i], layout.columns[i], fields[i], refusal) && refusal.empty())
                std::abort();
        }
    }
    if (!error.empty() && file->failure().record == 0) std::abort();
    file->Close(error);
}

}  // namespace velta::fuzz
