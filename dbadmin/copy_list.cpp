/*
 * Brings a station's program files up to date from the server's root by the list in dorncpy.ini.
 * The WMERO section goes first with its fixed folders, then the other sections in turn, and every
 * file passes through the same one-file step. That step refuses values that lead out of their
 * folders, shows a box for each failure and lets the run go on, so an answer of 0 does not mean
 * that each file arrived. Whether a copy is current is judged by write times alone, which is why a
 * copied file is given its source's times.
 */
#include "copy_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "boxes.h"
#include "paths.h"
#include "profile.h"
#include "velta/abi/ascii_case.h"

namespace velta::penrook {

namespace {

// A value that would reach outside the folder it is given for.
bool Escapes(std::string value) {
    // With "/" as the one separator "SUB\..\X" splits into three components and its ".." is found.
    // "A..B" passes, since only a whole component counts.
    std::replace(value.begin(), value.end(), '\\', '/');
    // The colon test catches drive paths such as "C:X", which begin with no separator.
    if (value.starts_with('/') || (value.size() >= 2 && value[1] == ':')) return true;
    for (const auto& component : std::filesystem::path(value)) {
        if (component == "..") return true;
    }
    return false;
}

void CannotCopy(const std::string& source, const std::string& destination) {
    ShowBox("Не удается скопировать\nисходный файл: " + source + "\n результрующий файл: " + destination, "Warning",
            kBoxIconWarning);
}

// The caller judges `safe` over all the parts of the path; a refused file gets the box of a failed
// copy before the file system is touched. Answers 0 when the destination is current, 1 after a
// box.
int CopyOneFile(const std::string& from, const std::string& to, const std::string& name, bool safe) {
    const std::string source = from + "/" + name;
    const std::string destination = to + "/" + name;
    if (!safe) {
        CannotCopy(source, destination);
        return 1;
    }
    std::error_code error;
    const std::filesystem::path resolvedSource = ResolvePath(source);
    if (!std::filesystem::is_regular_file(resolvedSource, error)) {
        ShowBox("Source file not found\n" + source, "Warning", kBoxIconWarning);
        return 1;
    }
    if (!CopyIfChanged(resolvedSource.string(), ResolvePath(destination).string())) {
        CannotCopy(source, destination);
        return 1;
    }
    return 0;
}

// The last write as a count of 100 ns since 1601, as the installation's files compare them.
uint64_t FileTime(const struct stat& info) {
    constexpr uint64_t kFrom1601 = 116444736000000000ULL;
    return static_cast<uint64_t>(info.st_mtim.tv_sec) * 10000000ULL +
           static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100 + kFrom1601;
}

bool CopyNeeded(const struct stat& source, const std::string& destination) {
    struct stat copy {};
    if (stat(destination.c_str(), &copy) != 0) return true;
    uint64_t from = FileTime(source);
    uint64_t to = FileTime(copy);
    // The halves are widened to signed 64 bits so that the difference can be negative. With equal
    // upper halves 1000 units (0.1 ms) still count as the same time and 1001 do not, whichever
    // file is the newer.
    int64_t lowDifference = static_cast<int64_t>(from & 0xFFFFFFFFu) - static_cast<int64_t>(to & 0xFFFFFFFFu);
    return (from >> 32) != (to >> 32) || lowDifference > 1000 || lowDifference < -1000;
}

void CopyBinFiles(const Profile& list, const std::string& station, const std::string& root) {
    for (const std::string& line : list.SectionLines("WMERO").value_or(std::vector<std::string>{})) {
        if (auto entry = SplitEntry(line)) {
            CopyOneFile(root + "/WMERO/BIN", station + "/WMERO/BIN", entry->second, !Escapes(entry->second));
        }
    }
}

void CopySection(const std::vector<std::string>& lines, const std::string& root, const std::string& station) {
    // The folders are looked for before any file is copied, so FROM and TO may stand below the
    // files they apply to. A section lacking either copies nothing and shows no box.
    std::optional<std::string> from;
    std::optional<std::string> to;
    for (const std::string& line : lines) {
        auto entry = SplitEntry(line);
        if (!entry) continue;
        if (ascii::SameName(entry->first, "FROM")) from = entry->second;
        if (ascii::SameName(entry->first, "TO")) to = entry->second;
        if (from && to) break;
    }
    if (!from || !to) return;
    for (const std::string& line : lines) {
        auto entry = SplitEntry(line);
        if (!entry || ascii::SameName(entry->first, "FROM") || ascii::SameName(entry->first, "TO")) continue;
        CopyOneFile(root + "/" + *from, station + "/" + *to, entry->second,
                    !Escapes(*from) && !Escapes(*to) && !Escapes(entry->second));
    }
}

}  // namespace

bool CopyIfChanged(const std::string& source, const std::string& destination) {
    struct stat original {};
    if (stat(source.c_str(), &original) != 0) return false;
    if (!CopyNeeded(original, destination)) return true;
    std::error_code error;
    std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return false;
    // Without the source's write time on the copy, the next run would see a difference and copy
    // the file again. A failure to set it answers false although the content is already in place.
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    return utimensat(AT_FDCWD, destination.c_str(), times, 0) == 0;
}

int CopyListedFiles(const std::string& root, const std::string& station) {
    std::filesystem::path file = ResolvePath(root + "/dorncpy.ini");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        ShowBox(
            "Неудается найти файл dorncpy.ini. Убедитесь что это файл находится в корневом каталоге серверной "
            "части системы Velta.",
            "Error", kBoxIconError);
        return kCopyListMissing;
    }
    Profile list = Profile::Read(file);
    CopyBinFiles(list, station, root);
    std::vector<std::string> sections = list.SectionNames();
    if (sections.empty()) return kCopyListEmpty;
    for (const std::string& section : sections) {
        if (ascii::SameName(section, "WMERO")) continue;
        std::vector<std::string> lines = list.SectionLines(section).value_or(std::vector<std::string>{});
        if (lines.empty()) break;
        CopySection(lines, root, station);
    }
    return 0;
}

}  // namespace velta::penrook
