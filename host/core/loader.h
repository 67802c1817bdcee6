// Loading and unloading of modules by code from the module directory.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "names.h"
#include "velta/abi/main_procedure.h"

namespace velta::host {

class Host;

// A module code: letters, digits and underscores only, so that it names a file of the module
// directory and nothing else.
bool IsModuleCode(const std::string& code);

// What the loader needs of the system to open a module's library; the system layer gives it.
class ImageLoader {
public:
    virtual void* LoadLibrary(const char* path) = 0;
    virtual void FreeLibrary(void* image) = 0;
    virtual void* GetProcAddress(void* image, const char* name) = 0;
    // Why the last LoadLibrary failed.
    virtual std::string LastLoadError() const = 0;

protected:
    ~ImageLoader() = default;
};

class Loader {
public:
    Loader(Host& host, ImageLoader& images) : host_(host), images_(images) {}

    // 1 when the module is loaded (again: its load count rises), 0 when the code is not a module
    // code or the module is missing or refused (noted in the transcript).
    int Load(const std::string& code);
    // 1 when the module was loaded. At load count 0 it is detached and its library closed, unless
    // another loaded module has resolved one of its procedures: then it stays until the last such
    // importer is closed, because the importer's proxies keep the procedures' addresses.
    int Unload(const std::string& code);
    // Every module, the last loaded first, each after the modules that import from it.
    void UnloadAll();
    // Keeps `code` loaded while `importer` is: the linker resolved an import of one into the other.
    void AddImporter(const std::string& code, const std::string& importer);

    // The image of a loaded module, or null.
    void* Find(const std::string& code) const;
    // The main procedure `_DornMain` of a loaded module, which the host runs with (0, null); null
    // when the module is not loaded or has none.
    using MainProcedure = velta::MainProcedure;
    MainProcedure FindMain(const std::string& code) const;
    int LoadCount(const std::string& code) const;

private:
    using DllMain = int (*)(void*, int, void*);
    struct Loaded {
        std::string code;
        void* image;
        DllMain dllMain;
        int count;
        std::set<std::string, CaseLess> importers;
    };
    // The module's entry, called as the host calls into any module (see module_call.h).
    int CallDllMain(DllMain dllMain, void* image, int reason);
    Loaded* Lookup(const std::string& code);
    const Loaded* Lookup(const std::string& code) const;
    // Takes the module out of the list.
    Loaded Remove(const std::string& code);
    // Detaches and closes the module, then what only it kept loaded.
    void Close(const std::string& code);
    // The importer is gone: modules kept loaded only for it are closed.
    void ReleaseImports(const std::string& importer);

    Host& host_;
    ImageLoader& images_;
    std::vector<Loaded> modules_;  // in load order
};

}  // namespace velta::host
