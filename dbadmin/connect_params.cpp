/*
 * Names a catalogue's connect-parameter list after its data path, and sets or reads the list's
 * values through the platform's database interface, with texts and handles both carried in a
 * TypedValue.
 */
#include "connect_params.h"

#include <algorithm>

#include "velta/module.h"

namespace velta::penrook {

std::string ListNameOf(const std::string& dataPath) {
    std::string list = dataPath;
    std::replace(list.begin(), list.end(), '\\', '_');
    return list;
}

int AddConnectParam(const std::string& list, const std::string& key, const std::string& text) {
    TypedValue value;
    value.type = kVariantText;
    // Only the address of the text is carried, so the text must stay alive until the call below
    // returns.
    value.value = reinterpret_cast<uintptr_t>(text.c_str());
    rt::g_meroDB->SetConnectParam(list.c_str(), key.c_str(), &value);
    return 1;
}

int AddConnectParamEntry(const std::string& list, const std::string& entry) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || entry.size() > kMaxParamEntry) return -1;
    // "A=B=C" gives the key "A" and the value "B=C".
    return AddConnectParam(list, entry.substr(0, equals), entry.substr(equals + 1));
}

void* CatalogueConnection(const std::string& dataPath) {
    TypedValue handle{};
    if (rt::g_meroDB == nullptr || rt::g_meroDB->GetConnectParam(ListNameOf(dataPath).c_str(), "HDBC", &handle) != 0)
        return nullptr;
    return reinterpret_cast<void*>(handle.value);
}

}  // namespace velta::penrook
