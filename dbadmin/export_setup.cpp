// The setup facade: the S exports, each forwarding to the process's one setup object. Without a
// live object every export but SInit answers E_FAIL and writes nothing.
#include <cstring>
#include <string>

#include "exports.h"
#include "result_codes.h"
#include "service_files.h"
#include "setup_facade.h"
#include "velta/abi/utf8_cut.h"

namespace {

using velta::E_FAIL;
using velta::E_INVALIDARG;
using velta::HRESULT;
using velta::S_OK;
using velta::penrook::CurrentSetup;
using velta::penrook::Guarded;
using velta::penrook::TSysSetup;

// The size counts the terminating zero, so the longest list that fits has 4095 bytes.
constexpr size_t kListBytes = 4096;
// Room for 260 bytes of text and the terminating zero.
constexpr size_t kFolderBytes = 261;
// The largest firm a uint8_t holds. The exports test against it before their cast, since 256 would
// otherwise wrap to 0, the firm that stands for ROOT.DSN.
constexpr int kMaxFirm = 255;

// Runs `work` on the live setup object; E_FAIL without one.
template <typename Work>
HRESULT OnSetup(Work&& work) {
    return Guarded<HRESULT>(E_FAIL, [&] {
        // The object is looked up anew on each call, so one replaced by SInit or ended by STerm is
        // noticed. `work` gets a borrowed reference, not ownership.
        TSysSetup* setup = CurrentSetup().get();
        return setup != nullptr ? work(*setup) : E_FAIL;
    });
}

// Copies as much of the text as fits and closes it with a zero: with 261 bytes at most 260 are
// text. `bytes` must be at least 1, because 0 - 1 would wrap to a huge limit.
void CopyCut(const std::string& text, char* out, size_t bytes) {
    size_t length = velta::Utf8FitBytes(text, bytes - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// A list's names, each followed by "#", in a 4096-byte buffer; a longer list is an error.
template <typename Enumerate>
HRESULT FillList(char* out, Enumerate&& enumerate) {
    if (out == nullptr) return E_FAIL;
    return OnSetup([&](TSysSetup& setup) {
        // Emptied first, so that a list too long for the buffer leaves an empty text and not the
        // buffer's old contents.
        out[0] = '\0';
        std::string list;
        // The names gather in a string, not in the caller's buffer, so the length can be checked
        // before anything is copied. "A" and "B" give "A#B#".
        HRESULT result = enumerate(setup, [&list](const char* name) { (list += name) += '#'; });
        // 4095 bytes still pass and 4096 do not, as the terminating zero needs the last byte.
        if (list.size() >= kListBytes) {
            setup.RecordError("Список не помещается в буфер (4096 байт)", -1);
            return E_FAIL;
        }
        // Copied whatever the enumeration answered: names gathered before a failure reach the
        // caller along with the failure code.
        std::memcpy(out, list.c_str(), list.size() + 1);
        return result;
    });
}

}  // namespace

HRESULT SInit(const char* kind, const char* server, const char* odbcDriver) {
    return Guarded<HRESULT>(E_FAIL, [&] {
        std::unique_ptr<TSysSetup> made;
        // The new object is made while the old one is still in place, so a failed creation leaves
        // the old one live and usable.
        if (HRESULT created = velta::penrook::CreateSysSetup(kind, server, made); created != S_OK) return created;
        // A second SInit ends the first object before its successor starts.
        if (CurrentSetup()) CurrentSetup()->TermEnv();
        // Stored before InitEnv runs, so after a failed start the object stays current and
        // SLastErrorText can still be asked about it.
        CurrentSetup() = std::move(made);
        if (HRESULT started = CurrentSetup()->InitEnv(); started != S_OK) return started;
        return CurrentSetup()->SetDriver(odbcDriver);
    });
}

HRESULT STerm() {
    return OnSetup([](TSysSetup& setup) {
        HRESULT result = setup.TermEnv();
        // The reset destroys the object `setup` refers to, so the status is taken before it and
        // nothing may use `setup` after it.
        CurrentSetup().reset();
        return result;
    });
}

HRESULT SSetLogin(const char* user, const char* password) {
    return OnSetup([&](TSysSetup& setup) { return setup.SetLogin(user, password); });
}

HRESULT SGetDBList(char* out) {
    return FillList(out, [](TSysSetup& setup, const auto& add) { return setup.EnumDatabases(add); });
}

HRESULT SGetTSList(char* out, int kind) {
    // A kind other than the permanent one is taken as temporary, so no value is refused.
    const int asked = kind == velta::penrook::kPermanentTablespaces ? velta::penrook::kPermanentTablespaces
                                                                    : velta::penrook::kTemporaryTablespaces;
    return FillList(out, [asked](TSysSetup& setup, const auto& add) { return setup.EnumTablespaces(add, asked); });
}

HRESULT SCreateDB(const char* name, const char* options, const char* language) {
    return OnSetup([&](TSysSetup& setup) { return setup.CreateDatabase(name, options, language); });
}

HRESULT SCreateDBLite(char* outName) {
    if (outName == nullptr) return E_FAIL;
    return OnSetup([&](TSysSetup& setup) {
        std::string data;
        std::string log;
        setup.GetBaseFilePath(&data, &log);
        // The folder is cut to at most 511 bytes before the file name is joined to it.
        data.resize(velta::Utf8FitBytes(data, 511));
        const std::string name = velta::penrook::NewGuidName();
        // The caller gets the name before the creation is tried, so the buffer holds it even when
        // CreateDatabase fails.
        std::memcpy(outName, name.c_str(), name.size() + 1);
        // The options are key=value pairs parted by semicolons. With folder C:\D and name N the
        // data file becomes C:\D\N.mdf.
        const std::string options = "DataFile=" + data + "\\" + name + ".mdf;LogFile=" + data + "\\" + name +
                                    ".ldf;DataInitSize=300;DataGrowSize=10;LogInitSize=50;LogGrowSize=10";
        return setup.CreateDatabase(name.c_str(), options.c_str(), "ua");
    });
}

HRESULT SGetBaseFilePath(char* outDataFolder, char* outLogFolder) {
    return OnSetup([&](TSysSetup& setup) {
        std::string data;
        std::string log;
        // A folder the caller gave no buffer for is asked for with null. The buffers given are
        // filled whatever the status, with an empty text if the string stayed empty.
        HRESULT result =
            setup.GetBaseFilePath(outDataFolder != nullptr ? &data : nullptr, outLogFolder != nullptr ? &log : nullptr);
        if (outDataFolder != nullptr) CopyCut(data, outDataFolder, kFolderBytes);
        if (outLogFolder != nullptr) CopyCut(log, outLogFolder, kFolderBytes);
        return result;
    });
}

HRESULT SCreateODBCDataSource(const char* dataSource, const char* database, const char*) {
    return OnSetup([&](TSysSetup& setup) { return setup.CreateDataSource(dataSource, database); });
}

HRESULT SLastErrorText(char* out, int size) {
    // Without a usable buffer the call merely tells whether a setup object is live.
    if (out == nullptr || size <= 0) return CurrentSetup() ? S_OK : E_FAIL;
    // Done before the object is looked up, so the buffer reads as empty even when the answer is
    // E_FAIL for want of an object.
    out[0] = '\0';
    return OnSetup([&](TSysSetup& setup) {
        CopyCut(setup.LastErrorText(), out, static_cast<size_t>(size));
        return S_OK;
    });
}

HRESULT SGetODBCDSNName(const char* path, int firm, char* out) {
    // The missing object outranks the bad firm: E_INVALIDARG is answered when an object is live,
    // E_FAIL otherwise.
    if (firm < 0 || firm > kMaxFirm) return CurrentSetup() ? E_INVALIDARG : E_FAIL;
    return OnSetup([&](TSysSetup& setup) {
        std::string name;
        HRESULT result = setup.GetDSNName(path, static_cast<uint8_t>(firm), name);
        // The buffer is left as it was unless the name was made. A null `out` still gets the
        // status.
        if (result == S_OK && out != nullptr) std::memcpy(out, name.c_str(), name.size() + 1);
        return result;
    });
}

HRESULT SCreateDSNFile(const char* folder, int firm, const char* database) {
    if (firm < 0 || firm > kMaxFirm) return CurrentSetup() ? E_INVALIDARG : E_FAIL;
    return OnSetup([&](TSysSetup& setup) {
        return setup.CreateDSNFile(folder, static_cast<uint8_t>(firm), database, nullptr, nullptr);
    });
}

HRESULT SGetIsBaseSecurity(void* unused, int* out) {
    return OnSetup([&](TSysSetup& setup) { return setup.GetIsBaseSecurity(unused, out); });
}

HRESULT SCreateUser(const char* dataSource, const char* user, const char* password) {
    return OnSetup([&](TSysSetup& setup) { return setup.CreateLogin(dataSource, user, password, nullptr); });
}

HRESULT SRefreshUser(const char* dataSource, const char* user) {
    return OnSetup([&](TSysSetup& setup) { return setup.RefreshLogin(dataSource, user, 1); });
}

HRESULT SDropUser(const char* dataSource, const char* user) {
    return OnSetup([&](TSysSetup& setup) { return setup.DropLogin(dataSource, user); });
}

HRESULT SIsUserPresent(const char* dataSource, const char* user, int* out) {
    return OnSetup([&](TSysSetup& setup) { return setup.IsUserPresent(dataSource, user, out); });
}
