/*
 * Settles the database user and password in the working state. A user name given by the caller
 * wins, and its password is unscrambled if needed; otherwise DbaUserInfo of velta_broker.ini,
 * beside the DSN file, is split into the caller's buffers and the state is filled from them.
 */
#include "broker_credentials.h"

#include <cstring>
#include <filesystem>

#include "password_scrambler.h"
#include "paths.h"
#include "profile.h"
#include "velta/abi/utf8_cut.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// The password itself when the text is a scrambled one, else the text.
std::string PlainPassword(const std::string& text) {
    std::string plain;
    return UnscramblePassword(text, plain) ? plain : text;
}

// Into a caller's buffer of kMaxPath + 1 bytes; a missing buffer is not written.
void WriteBuffer(char* buffer, std::string_view text) {
    if (buffer == nullptr) return;
    // At most kMaxPath bytes, which leaves the buffer's last byte for the terminating zero.
    const size_t size = Utf8FitBytes(text, kMaxPath);
    std::memcpy(buffer, text.data(), size);
    buffer[size] = '\0';
}

}  // namespace

void TakeBrokerCredentials(const std::string& dsnFile, char* user, char* password) {
    WorkingState& state = State();
    if (!TextOf(user).empty()) {
        state.dbaUser = user;
        state.dbaPassword = PlainPassword(TextOf(password));
        return;
    }
    const std::filesystem::path file = ResolvePath((ResolvePath(dsnFile).parent_path() / "velta_broker.ini").string());
    if (std::optional<std::string> info = Profile::Read(file).Value("SRV1", "DbaUserInfo")) {
        const std::string value = info->substr(0, Utf8FitBytes(*info, kMaxPath));
        // Only the first ";" separates, so the password may contain more of them; without one the
        // whole value is the user.
        const size_t separator = value.find(';');
        WriteBuffer(user, value.substr(0, separator));
        WriteBuffer(password, separator == std::string::npos ? "" : PlainPassword(value.substr(separator + 1)));
    }
    state.dbaUser = TextOf(user);
    state.dbaPassword = TextOf(password);
}

}  // namespace velta::penrook
