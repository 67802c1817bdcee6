// The operating-system services modules call where the original called the system: images and
// their exports, in-process object creation, message boxes, the last error, termination,
// file versions and the clock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loader.h"
#include "dialog_system.h"
#include "velta/abi/system.h"

namespace velta::host {

class Host;

// In-process creation of a platform class, which the platform above this layer provides.
using InProcessCreation = std::function<HRESULT(const Guid& clsid, const Guid& iid, void** out)>;
// A question shown to the user with the answer he gives, which the boxes above this layer hold.
using QuestionBox = std::function<int(const char* title, const std::string& text)>;

class SystemLayer final : public ImageLoader {
public:
    SystemLayer(Host& host, InProcessCreation createInstance);
    ~SystemLayer();

    // Loads the platform's environment library from the platform directory, as the host does at
    // start; without it modules find no platform directory.
    void LoadPlatformEnvironment();

    void* GetModuleHandle(const char* name);
    void* LoadLibrary(const char* path) override;
    void FreeLibrary(void* image) override;
    void* GetProcAddress(void* image, const char* name) override;
    const char* GetModuleFileName(void* image);
    std::string LastLoadError() const override { return lastLoadError_; }
    HRESULT CreateInstance(const Guid& clsid, const Guid& iid, void** out) { return createInstance_(clsid, iid, out); }
    // A Yes/No box takes its answer from the question box; any other is shown and answers OK.
    int MessageBox(const char* text, const char* title, uint32_t flags);
    void SetQuestionBox(QuestionBox ask) { ask_ = std::move(ask); }
    // The dialogs, windows and timers of the process.
    DialogSystem& dialogs() { return dialogs_; }

    // The host's own images (the host executable, its libraries) with the exports they offer
    // modules; an image is made with its first export.
    void SetHostExport(const std::string& image, const std::string& name, void* address);
    void RemoveHostExport(const std::string& image, const std::string& name);

    // The workstation's clock in UTC: the system's, or the moment a test set (nullopt: the system's again).
    // The moment set is the database server's clock as well, so a run that sets it reads the same dates.
    SystemTime Now() const;
    void SetClock(std::optional<SystemTime> moment);

    // The lines written for a debugger, kept for tests and left out of the transcript; a beep is a
    // call-log line.
    void OutputDebugString(const char* text) { debugOutput_.emplace_back(text != nullptr ? text : ""); }
    const std::vector<std::string>& DebugOutput() const { return debugOutput_; }
    void ClearDebugOutput() { debugOutput_.clear(); }
    bool MessageBeep(uint32_t type);

private:
    struct Image;
    Image* Lookup(void* handle);

    Host& host_;
    InProcessCreation createInstance_;
    QuestionBox ask_;
    DialogSystem dialogs_;
    std::map<std::string, std::unique_ptr<Image>> images_;  // by normalised base name
    std::string lastLoadError_;
    std::optional<SystemTime> clock_;
    std::vector<std::string> debugOutput_;
};

// The version an ELF file carries in its ".velta_version" section.
bool ReadFileVersion(const char* path, FileVersion* out);

// The registry: text files of "<key>\\<name>=<value>" lines, the current user's at $VELTA_REGISTRY
// (tests move it) or else ~/.config/velta/registry, the machine's at $VELTA_MACHINE_REGISTRY or else
// /etc/velta/registry. See SystemApi::RaiseUserCounter and SystemApi::ReadMachineValue.
bool RaiseUserCounter(const char* key, const char* name, uint32_t base, uint32_t* value);
bool ReadMachineValue(const char* key, const char* name, char* out, uint32_t size);

}  // namespace velta::host
