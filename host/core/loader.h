// Loading and unloading of modules by code from the module directory.
#include <string>
#include <vector>

#pragma once

namespace velta::host {

class Host;

class Loader {
public:
    explicit Loader(Host& host) : host_(host) {}

    // 1 when the module is loaded (again: its load count rises), 0 when it is missing or refused.
    int Load(const std::string& code);
    // 1 when the module was loaded; at load count 0 it is detached and its library closed.
    int Unload(const std::string& code);
    // Every module, the last loaded first.
    void UnloadAll();

    // The image of a loaded module, or null.
    void* Find(const std::string& code) const;
    int LoadCount(const std::string& code) const;

private:
    struct Loaded {
        std::string code;
        void* image;
        int (*dllMain)(void*, int, void*);
        int count;
    };
    Loaded* Lookup(const std::string& code);
    const Loaded* Lookup(const std::string& code) const;
    void Close(Loaded module);

    Host& host_;
    std::vector<Loaded> modules_;  // in load order
};

}  // namespace velta::host
