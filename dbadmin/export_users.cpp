// Application users and the administrator passwords of the credentials file.
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

#include "app_users.h"
#include "catalogue_connection.h"
#include "exports.h"
#include "long_operation.h"
#include "password_scrambler.h"
#include "platform_binding.h"
#include "result_codes.h"
#include "working_state.h"

using velta::penrook::Guarded;
using velta::penrook::kMissingOrNotCreated;

namespace {

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// A folder of the root, joined with one backslash.
std::string UnderRoot(const std::string& root, const char* folder) {
    const bool separated = !root.empty() && (root.back() == '\\' || root.back() == '/');
    return root + (separated ? "" : "\\") + folder;
}

}  // namespace

// 0 when the user was written, 1002 when not all of it was (told in a box; nothing written), else the
// connection's code.
int CreateVeltaUser(void*, const char* rootFolder, const char* user, const char* password, const char* fullName) {
    return Guarded(kMissingOrNotCreated, [&] {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        const std::string root = TextOf(rootFolder);
        auto& state = velta::penrook::State();
        state.platformDir = UnderRoot(root, "wmero\\bin");
        state.dsnFilePath = UnderRoot(root, "Dos\\root.dsn");
        state.dataPath = UnderRoot(root, "Dat");
        if (const int connected =
                velta::penrook::ConnectFromDsnFile(velta::penrook::ProgressDialog(), state.dsnFilePath, state.dataPath);
            connected != velta::penrook::kDone)
            return connected;
        for (const char* alias : {"QZSRV", "QZDAT"}) velta::penrook::g_meroAliasService->SetAlias(alias, root.c_str());
        const bool written = velta::penrook::CreateAppUser(TextOf(user), TextOf(password), TextOf(fullName));
        if (!current.empty()) std::filesystem::current_path(current, error);
        return written ? velta::penrook::kDone : kMissingOrNotCreated;
    });
}

int EncryptPass(const char* password, char* out) {
    return Guarded(0, [&] {
        if (out == nullptr) return 0;
        const std::string text = velta::penrook::ScramblePassword(password != nullptr ? password : "");
        std::memcpy(out, text.c_str(), text.size() + 1);
        return 1;
    });
}

// Seeded with the time in seconds at every call: two calls within one second answer alike.
int SGetRandomUserPrefix() {
    constexpr unsigned kPrefixes = 32768;
    std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
    return static_cast<int>(generator() % kPrefixes);
}
