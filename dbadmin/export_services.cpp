// The service exports: paths, collation, unique names, number files, the server list.
#include <strings.h>

#include <cstring>
#include <string>

#include "exports.h"
#include "paths.h"
#include "result_codes.h"
#include "service_files.h"
#include "velta/abi/utf8_cut.h"
#include "working_state.h"

namespace {

using velta::penrook::Guarded;

// A null text becomes an empty path. The length is asked of Utf8FitBytes with kMaxPath as the
// limit, because a plain byte cut could split a multi-byte character.
std::string PathText(const char* text) {
    std::string_view path = text == nullptr ? std::string_view() : std::string_view(text);
    return std::string(path.substr(0, velta::Utf8FitBytes(path, velta::penrook::kMaxPath)));
}

}  // namespace

int SetPaths(const char* dsnFile, const char* dataPath, const char* platformDir) {
    return Guarded(0, [&] {
        auto& state = velta::penrook::State();
        // All three paths are replaced together: a null argument empties its field and does not
        // keep an earlier call's value.
        state.dsnFilePath = PathText(dsnFile);
        state.dataPath = PathText(dataPath);
        state.platformDir = PathText(platformDir);
        return 1;
    });
}

int SSetCollate(const char* language) {
    // Case is ignored, so "ru" counts as "RU". Null or another language clears a flag set earlier;
    // the null test must stand before strcasecmp, which may not be given null.
    velta::penrook::State().collateRussian = language != nullptr && strcasecmp(language, "RU") == 0;
    return 1;
}

int SCreateGuid(char* out) {
    if (out == nullptr) return 0;
    return Guarded(0, [&] {
        std::string name = velta::penrook::NewGuidName();
        std::memcpy(out, name.c_str(), name.size() + 1);
        return 1;
    });
}

int SNumberToBinary(uint32_t number, const char* path) {
    if (path == nullptr) return 0;
    return Guarded(
        0, [&] { return velta::penrook::WriteNumberFile(number, velta::penrook::ResolvePath(path).string()) ? 1 : 0; });
}

int DeleteIniSection(const char* path) {
    if (path == nullptr) return 0;
    return Guarded(0, [&] { return velta::penrook::DeleteEmptySections(velta::penrook::ResolvePath(path).string()); });
}

int GetUNCPath(const char* path, char* out) {
    // No drive is redirected here: every path is its own universal name.
    if (out == nullptr) return 0;
    // A null path gives an empty text, so `out` still receives its terminating zero.
    std::string text = PathText(path);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}

int SCreatePort(int serverPort) {
    // A non-zero number, negative ones included, asks for the server port.
    return Guarded(0, [&] { return velta::penrook::CreatePort(serverPort != 0); });
}
