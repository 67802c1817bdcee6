// File versions: every module and host executable carries six 16-bit words in the ELF section
// ".velta_version": the marker "VELT", major, minor, build, revision.
#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "system_layer.h"

namespace velta::host {

namespace {

// Compared as 16-bit words, not as characters: on a little-endian machine the section starts with
// the bytes 45 56 54 4C.
constexpr uint16_t kMarker[2] = {0x5645, 0x4C54};

template <class T>
bool ReadAt(std::ifstream& file, uint64_t offset, T* out, size_t count = 1) {
    // A short read counts as failure, so a truncated file is refused.
    file.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count)));
}

}  // namespace

// Goes from the ELF header to the section table, then to the name table, then to the section with
// the wanted name. The output is written only on success.
bool ReadFileVersion(const char* path, FileVersion* out) {
    if (path == nullptr || out == nullptr) return false;
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header;
    // The section table is read below as one array, so the file's entry size must equal the
    // struct's.
    if (!file || !ReadAt(file, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0)
        return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(file, header.e_shoff, sections.data(), sections.size()) || header.e_shstrndx >= sections.size())
        return false;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    // The extra zero byte ends the last name even if the file's table does not.
    std::vector<char> nameTable(names.sh_size + 1, '\0');
    if (!ReadAt(file, names.sh_offset, nameTable.data(), names.sh_size)) return false;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= names.sh_size || std::strcmp(&nameTable[section.sh_name], ".velta_version") != 0)
            continue;
        uint16_t words[6];
        // A longer section is accepted and its further words ignored.
        if (section.sh_size < sizeof words || !ReadAt(file, section.sh_offset, words, 6)) return false;
        if (words[0] != kMarker[0] || words[1] != kMarker[1]) return false;
        *out = FileVersion{words[2], words[3], words[4], words[5]};
        return true;
    }
    return false;
}

}  // namespace velta::host
