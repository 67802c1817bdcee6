/*
 * Builds the platform's service objects, connects them with each other and hands their interfaces
 * to modules. A module asks by class, directly or through a class factory that leads back to the
 * same creation call. The core, database and environment classes share one way of handing out, so
 * the interface asked for decides the result, not the class. Interfaces come from objects that the
 * platform or host keeps, except that each stack and exchange object is made new. Data sources are
 * matched to connected catalogues through callbacks given to the base and statement services.
 */
#include "platform.h"

#include <algorithm>

#include "core/host.h"
#include "database/catalogue_bases.h"
#include "database/db_object.h"
#include "database/server_statement.h"
#include "objects.h"
#include "platform/pantrix_object.h"
#include "tables/base_service.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

// The class factory a platform library hands out for one class.
class ClassFactory final : public OwnedObject<IMeroClassFactory> {
public:
    // The factory keeps a reference to the platform, so it must not be used after the platform is
    // gone.
    ClassFactory(Platform& platform, const Guid& clsid) : platform_(platform), clsid_(clsid) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IMeroClassFactory || iid == IID_IMeroUnknown) return host::Hand(this, out);
        return E_NOINTERFACE;
    }
    HRESULT CreateInstance(IMeroUnknown* outer, const Guid& iid, void** out) override {
        // Aggregation is not supported, so an outer object is refused.
        if (outer != nullptr) return E_NOTIMPL;
        return platform_.CreateInstance(clsid_, iid, out);
    }

private:
    Platform& platform_;
    Guid clsid_;
};

// The data path of "DSQ=<data path>[;option...]"; empty for another data source.
std::string DataPathOf(std::string_view source) {
    constexpr std::string_view kDataSource = "DSQ=";
    if (!source.starts_with(kDataSource)) return {};
    // For "DSQ=QZSRV:DAT;X=1" the ";" is at 13, and 13 - 4 gives the nine characters "QZSRV:DAT".
    // Without a ";", npos less 4 is still longer than the text, so substr takes all that remains.
    return std::string(source.substr(kDataSource.size(), source.find(';') - kDataSource.size()));
}

// The connection of the catalogue connected under the data path, whose alias the alias service
// resolves; null for none.
SQLHDBC ConnectedUnder(DbObject& db, AliasServiceObject& aliases, const std::string& path) {
    // Connections are looked up by the resolved path, so a data source may give the path as an
    // alias.
    return path.empty() ? SQL_NULL_HDBC : db.ConnectionOf("DSQ=" + aliases.Resolve(path.c_str()));
}

// The connection of a connected catalogue that a data set's data source names: "CONNECT=<list>", or
// "DSQ=<data path>[;option...]". "QZSRV:DAT" that names no connected data path is the process's own
// catalogue, whatever data path an installation program connected it under.
SQLHDBC ServerOf(DbObject& db, AliasServiceObject& aliases, const std::string& dataSource) {
    constexpr std::string_view kConnect = "CONNECT=";
    const std::string_view source = dataSource;
    // A connect list gets its own lookup and never falls back to the main connection.
    if (source.starts_with(kConnect)) return db.ConnectionOfList(std::string(source.substr(kConnect.size())));
    const std::string path = DataPathOf(source);
    // A catalogue connected under the named path wins; the main connection is only the fallback.
    // That fallback compares the path as written, before any alias is resolved.
    if (SQLHDBC named = ConnectedUnder(db, aliases, path); named != SQL_NULL_HDBC) return named;
    return ascii::SameName(path, "qzsrv:dat") ? db.MainConnection() : SQL_NULL_HDBC;
}

}  // namespace

// The objects receive a platform that is still being built, so their constructors must not use
// members that come later. The callbacks read db_ and aliasService_ only when called.
Platform::Platform(Host& host)
    : host_(host),
      core_(std::make_unique<CoreObject>(*this)),
      env_(std::make_unique<EnvObject>(*this)),
      db_(std::make_unique<DbObject>(*this)),
      format_(std::make_unique<FormatObject>()),
      memory_(std::make_unique<MemoryObject>()),
      modeSwitch_(std::make_unique<ModeSwitchObject>(*this)),
      aliasService_(std::make_unique<AliasServiceObject>()),
      catalogueBases_(std::make_unique<CatalogueBases>(
          [this](const std::string& dataSource) {
              // Unlike ServerOf below, this takes neither a connect list nor the fallback to the
              // main connection.
              return ConnectedUnder(*db_, *aliasService_, DataPathOf(dataSource));
          },
          [this](uint32_t code) { format_->SetLastError(code); })),
      serverStatements_(std::make_unique<OdbcServerStatements>(
          [this](const std::string& dataSource) { return ServerOf(*db_, *aliasService_, dataSource); })) {
    host_.tables().SetForeignBases(catalogueBases_.get());
    host_.tables().SetStructureWork(&baseStructure_);
}

// The table service goes before the platform (the composition's order), so it never serves a base
// of the catalogue bases once they are gone.
Platform::~Platform() = default;

// Defined here because the header only declares OdbcServerStatements, and the conversion to its
// base needs the full type.
ServerStatements& Platform::serverStatements() { return *serverStatements_; }

bool Platform::Refused(const Guid& iid) const {
    return std::find(refused_.begin(), refused_.end(), iid) != refused_.end();
}

namespace {

struct InterfaceName {
    const Guid* iid;
    const char* name;
};
// Serves only the log that Handed returns. A new interface needs an entry here as well as a branch
// in Hand; without the entry it would be handed out unlogged.
constexpr InterfaceName kInterfaceNames[] = {
    {&IID_IMeroCore, "IMeroCore"},
    {&IID_IMeroConv, "IMeroConv"},
    {&IID_IMeroStack, "IMeroStack"},
    {&IID_IMeroDB, "IMeroDB"},
    {&IID_IMeroEnv, "IMeroEnv"},
    {&IID_IMeroFormat, "IMeroFormat"},
    {&IID_IMeroBaseService, "IMeroBaseService"},
    {&IID_IMeroMemory, "IMeroMemory"},
    {&IID_IMeroModeSwitch, "IMeroModeSwitch"},
    {&IID_IMeroAliasService, "IMeroAliasService"},
};

}  // namespace

// Returns a copy made under the lock, so the caller's list stays unchanged while further
// interfaces are handed out.
std::vector<std::string> Platform::Handed() const {
    std::lock_guard lock(handedMutex_);
    return handed_;
}

HRESULT Platform::Hand(const Guid& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Refusal is tested before the log, so a refused interface does not appear among those handed
    // out.
    if (Refused(iid)) return E_FAIL;
    for (const InterfaceName& known : kInterfaceNames) {
        if (!(*known.iid == iid)) continue;
        // The lock covers just this append and is released before the object is handed out.
        std::lock_guard lock(handedMutex_);
        handed_.emplace_back(known.name);
    }
    if (iid == IID_IMeroCore) return host::Hand(core_.get(), out);
    if (iid == IID_IMeroConv) return host::Hand(&core_->conv, out);
    // The caller takes over the reference the new stack starts with, so it does not go through
    // host::Hand as the kept objects do.
    if (iid == IID_IMeroStack) {
        *out = static_cast<IMeroStack*>(new StackObject(*this));
        return S_OK;
    }
    if (iid == IID_IMeroDB) return host::Hand(db_.get(), out);
    if (iid == IID_IMeroEnv) return host::Hand(env_.get(), out);
    if (iid == IID_IMeroFormat) return host::Hand(format_.get(), out);
    if (iid == IID_IMeroBaseService) return host::Hand(&host_.tables(), out);
    if (iid == IID_IMeroMemory) return host::Hand(memory_.get(), out);
    if (iid == IID_IMeroModeSwitch) return host::Hand(modeSwitch_.get(), out);
    if (iid == IID_IMeroAliasService) return host::Hand(aliasService_.get(), out);
    return E_NOINTERFACE;
}

HRESULT Platform::CreateInstance(const Guid& clsid, const Guid& iid, void** out) {
    if (clsid == CLSID_MeroCore || clsid == CLSID_MeroDB || clsid == CLSID_MeroEnv) return Hand(iid, out);
    if (out != nullptr) *out = nullptr;
    if (clsid == CLSID_Pantrix) {
        if (out == nullptr) return E_POINTER;
        auto* object = new PantrixObject(*this);
        const HRESULT hr = object->QueryInterface(iid, out);
        // Drops the reference from creation. On success the caller's reference keeps the object
        // alive; when the interface is refused, this frees it.
        object->Release();
        return hr;
    }
    return REGDB_E_CLASSNOTREG;
}

HRESULT Platform::GetClassObject(const Guid& clsid, const Guid& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The class is checked before the interface, so an unknown class gives
    // CLASS_E_CLASSNOTAVAILABLE whatever interface was asked for. The platform object itself is
    // not created until the factory's CreateInstance, so a refused interface shows up only there.
    if (!(clsid == CLSID_MeroCore || clsid == CLSID_MeroDB || clsid == CLSID_MeroEnv || clsid == CLSID_Pantrix))
        return CLASS_E_CLASSNOTAVAILABLE;
    if (!(iid == IID_IMeroClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IMeroClassFactory*>(new ClassFactory(*this, clsid));
    return S_OK;
}

BaseServiceObject& Platform::baseService() { return host_.tables(); }

void Platform::SetMilliseconds(uint64_t value) { format_->SetMilliseconds(value); }

// Uses find instead of the index operator, so asking about a module never linked gives 0 without
// adding an entry.
int Platform::LinkCount(const std::string& module) const {
    auto it = linked_.find(module);
    return it == linked_.end() ? 0 : it->second;
}

// Stores a state, not a running count: attaching twice leaves 1, and a single detach brings it
// back to 0.
void Platform::SetLinked(const std::string& module, int attach) { linked_[module] = attach ? 1 : 0; }

}  // namespace velta::host
