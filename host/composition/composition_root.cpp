// The composition root: the host builds every service of the layers in order and hands each the
// services above it that it calls back.
#include <stdexcept>

#include "answers/answered_values.h"
#include "brisel/accounting_periods.h"
#include "brisel/attachments.h"
#include "brisel/data_sets.h"
#include "brisel/number_register.h"
#include "brisel/period_combo.h"
#include "brisel/user_fields.h"
#include "caspin/pre_posting_scripts.h"
#include "celmon/centre_combo.h"
#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "dalpin/site_dictionary.h"
#include "dezorav/banks.h"
#include "dezorav/counterparties.h"
#include "dezorav/currencies.h"
#include "dezorav/rates.h"
#include "dezorav/settings.h"
#include "dezorav/table_values.h"
#include "dezorav/values.h"
#include "fencor/kvk_lookup.h"
#include "fencor/programme_code_lookup.h"
#include "gandur/flow_deletion.h"
#include "gandur/flow_editor.h"
#include "gribal/article_dictionary.h"
#include "gribal/free_dictionaries.h"
#include "hadrel/analytic_names.h"
#include "hadrel/card_engine.h"
#include "holven/group_access.h"
#include "hurnek/saved_selections.h"
#include "jorval/chart_of_accounts.h"
#include "jorval/finance_settings.h"
#include "jorval/year_combo.h"
#include "kavune/audit_records.h"
#include "kavune/choice_box.h"
#include "kavune/form_dictionary.h"
#include "kavune/outline.h"
#include "kavune/protocol_display.h"
#include "kavune/window_library.h"
#include "kelvos/estimate_links.h"
#include "lantem/organisations.h"
#include "lirtas/tax_models.h"
#include "maltorn/all_tables.h"
#include "maltorn/boxes.h"
#include "maltorn/firm_sql_tables.h"
#include "maltorn/form_numbering.h"
#include "maltorn/kernel.h"
#include "maltorn/list_dialog.h"
#include "maltorn/month_names.h"
#include "maltorn/resource_lock.h"
#include "mirago/closing_host.h"
#include "norgaf/flow_analytics.h"
#include "norgai/analytics_rows.h"
#include "norgai/bank_document_editor.h"
#include "norgai/distribution_editor.h"
#include "norgai/payment_selection.h"
#include "norgan/bank_flow_documents.h"
#include "peldor/postings.h"
#include "platform/platform.h"
#include "porvek6/journals.h"
#include "quentar/document_service.h"
#include "quentar/file_service.h"
#include "quentar/list_objects.h"
#include "quentar/module_state.h"
#include "quentar/posting_fields.h"
#include "quentar/record_marks.h"
#include "quentar/system_names.h"
#include "rumbel/responsibility_centres.h"
#include "selvan/structure_choice.h"
#include "sqldata/sql_data.h"
#include "storage/data_files.h"
#include "system/system_layer.h"
#include "tables/base_service.h"
#include "tembarok/universal_import.h"
#include "tuvelo/financing_sources.h"
#include "weskaf/item_breakdown.h"
#include "weskas/analytic_item_combo.h"
#include "weskas/bank_document_create.h"
#include "weskas/bank_documents.h"
#include "weskas/document_kinds.h"
#include "weskas/document_links.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

// With the executable in /opt/velta/bin and sibling "modules", an empty path becomes
// /opt/velta/bin/../modules, whatever the working directory is. A path that was given is returned
// unchanged.
std::filesystem::path OrDefault(const std::filesystem::path& path, const char* sibling) {
    return path.empty() ? ExecutableDirectory() / ".." / sibling : path;
}

}  // namespace

// The trailing () on new char[] fills the shared text with zeros, so it reads as an empty string
// from the start.
Host::Host(HostConfig config) : config_(std::move(config)), sharedText_(new char[kSharedTextSize]()) {
    // Checked before anything is created or assigned, so a refused second host leaves the first
    // one and its current_ untouched.
    if (current_ != nullptr) throw std::logic_error("a process has one host");
    // This can throw, so it comes before current_ is set: after a failure current_ is still null
    // and another Host can be tried.
    storage::CreateDataFolder(config_.dataRoot);
    // Set before any service is built, because procedures given to the linker are static and find
    // their objects through Host::Current().
    current_ = this;
    transcript_.Keep(config_.keepTranscript);
    config_.moduleDir = OrDefault(config_.moduleDir, "modules");
    config_.platformDir = OrDefault(config_.platformDir, "platform");
    if (config_.resourceDir.empty()) config_.resourceDir = VELTA_RESOURCE_DIR;

    systemInfo_.user = config_.user;
    systemInfo_.firm = config_.firm;
    systemInfo_.flags = config_.debug ? kSystemFlagDebug : 0;
    // A borrowed pointer: the buffer belongs to sharedText_, a member declared ahead of the
    // services and released only after the destructor's body has finished.
    systemInfo_.sharedText = sharedText_.get();
    systemInfo_.serverType = 1;
    systemInfo_.developer = config_.developer ? 1 : 0;
    systemInfo_.language = config_.language;
    systemInfo_.site = config_.site;
    systemInfo_.station = config_.station;
    systemInfo_.multiSite = config_.multiSite;
    systemInfo_.countryVersion = config_.countryVersion;
    systemInfo_.earlierCountryVersion = config_.earlierCountryVersion;
    systemInfo_.bankSearch = config_.bankSearch;
    systemInfo_.bankCodeSearch = config_.bankCodeSearch;
    systemInfo_.dictionaryLanguage = config_.dictionaryLanguage;

    // platform_ is still null here. The lambda captures the host and reads platform_ when it is
    // called, so no instance may be requested through it until the platform is built a few lines
    // below.
    system_ = std::make_unique<SystemLayer>(*this, [this](const Guid& clsid, const Guid& iid, void** out) {
        return platform_->CreateInstance(clsid, iid, out);
    });
    tables_ = std::make_unique<BaseServiceObject>(*this);
    platform_ = std::make_unique<Platform>(*this);
    // The linker has to exist before any service that registers procedures; PrePostingScripts, for
    // one, asks for its host module in its constructor.
    linker_ = std::make_unique<Linker>(*this);
    // The loader is handed the system layer by reference, so system_ has to outlive it; the
    // destructor resets loader_ first and system_ last.
    loader_ = std::make_unique<Loader>(*this, *system_);
    kernel_ = std::make_unique<Kernel>(*this);
    sqlData_ = std::make_unique<SqlData>(*this);
    // SqlData is given a pointer to an object obtained from the platform, so the platform must be
    // built before this line.
    sqlData_->SetServers(&platform_->serverStatements());
    boxes_ = std::make_unique<Boxes>(*this, config_.resourceDir / "messages" / "kernel.msg");
    // The system layer is built long before the boxes, so its question callback is supplied here,
    // once boxes_ exists, and not through its constructor.
    system_->SetQuestionBox([this](const char* title, const std::string& text) { return boxes_->Ask(title, text); });
    formDictionary_ = std::make_unique<FormDictionary>(*this, config_.resourceDir / "dictionaries" / "ru_uk.dict");
    systemNames_ = std::make_unique<SystemNames>(*this, config_.resourceDir / "messages" / "names.txt");
    listObjects_ = std::make_unique<ListObjects>(*this);
    // Answers coming from windows are pushed to the boxes through this callback, so boxes_ has to
    // be in place before the window system can use it.
    windows_ = std::make_unique<WindowSystem>(*this, [this](int answer) { boxes_->PushAnswer(answer); });
    // Name lists are fetched from systemNames_ at each call and not copied here, so systemNames_
    // must be built before windows ask for a list.
    windows_->SetNameLists([this](uint32_t list) { return systemNames_->Entries(list); });
    windowLibrary_ = std::make_unique<WindowLibrary>(*this);
    documents_ = std::make_unique<DocumentService>(*this);
    postings_ =
        std::make_unique<Postings>(*this, [this](const std::string& title, const std::string& text,
                                                 const std::string& detail) { boxes_->Tell(title, text, detail); });
    prePostingScripts_ = std::make_unique<PrePostingScripts>(*this);
    dataSets_ = std::make_unique<DataSets>(*this);
    attachments_ = std::make_unique<Attachments>(*this);
    userFields_ = std::make_unique<UserFields>(*this);
    moduleState_ = std::make_unique<ModuleState>(*this);
    recordMarks_ = std::make_unique<RecordMarks>(*this);
    postingFields_ = std::make_unique<PostingFields>(*this);
    chartOfAccounts_ = std::make_unique<ChartOfAccounts>(*this);
    // The importer and the closing host below both get arenas by name from the same kernel, so the
    // same name asked for by either goes to the same Kernel::Arena lookup.
    universalImport_ =
        std::make_unique<UniversalImport>(*this, [this](const std::string& name) { return kernel_->Arena(name); });
    closingHost_ =
        std::make_unique<ClosingHost>(*this, [this](const std::string& name) { return kernel_->Arena(name); });
    // From here on, services are set up by free functions that take only the host. No object of
    // theirs is kept in a Host member, so the destructor has no step for them. A new one belongs
    // after the services it uses while registering.
    RegisterClosingPhases(*this);
    RegisterAnalyticsRows(*this);
    RegisterPaymentSelection(*this);
    RegisterOrganisations(*this);
    RegisterCardEngine(*this);
    RegisterCurrencyValues(*this);
    RegisterCounterparties(*this);
    RegisterKvkLookup(*this);
    RegisterProgrammeCodeLookup(*this);
    RegisterBanks(*this);
    RegisterCurrencies(*this);
    RegisterRates(*this);
    RegisterSettings(*this);
    RegisterTableValues(*this);
    RegisterAccountingPeriods(*this);
    RegisterPeriodCombo(*this);
    RegisterDocumentKinds(*this);
    RegisterBankDocuments(*this);
    RegisterBankDocumentCreation(*this);
    RegisterBankDocumentEditor(*this);
    RegisterFinanceSettings(*this);
    RegisterYearCombo(*this);
    RegisterSiteDictionary(*this);
    RegisterGroupAccess(*this);
    RegisterFlowAnalytics(*this);
    RegisterFlowEditor(*this);
    RegisterFlowDeletion(*this);
    RegisterChoiceBox(*this);
    RegisterBankFlowDocuments(*this);
    RegisterTaxModels(*this);
    RegisterSavedSelections(*this);
    RegisterResponsibilityCentres(*this);
    RegisterCentreCombo(*this);
    RegisterAnalyticNames(*this);
    RegisterJournals(*this);
    RegisterAnalyticItemCombo(*this);
    RegisterStructureChoice(*this);
    RegisterAnsweredValues(*this);
    RegisterItemBreakdown(*this);
    RegisterDocumentLinks(*this);
    RegisterArticleDictionary(*this);
    RegisterFinancingSources(*this);
    RegisterEstimateLinks(*this);
    RegisterFreeDictionaries(*this);
    RegisterOutlines(*this);
    RegisterProtocolDisplay(*this);
    RegisterFileService(*this);
    RegisterAllTables(*this);
    RegisterFirmSqlTables(*this);
    RegisterMonthNames(*this);
    RegisterResourceLock(*this);
    RegisterListDialog(*this);
    RegisterAuditRecords(*this);
    RegisterNumberRegisters(*this);
    RegisterFormNumbering(*this);
    RegisterDistributionEditor(*this);
    // Kept last so that whatever this calls back into finds all service members built and all the
    // registrations above made.
    system_->LoadPlatformEnvironment();
}

// Resets the services explicitly, mostly in the reverse of the order they were built. The
// exceptions are sqlData_, which goes first, and tables_, which goes before platform_. A new
// service needs its own line here, placed before the services it calls.
Host::~Host() {
    // Modules are unloaded while all services still exist, because each module's DllMain runs once
    // more on detach and may call host procedures.
    loader_->UnloadAll();
    sqlData_.reset();  // its statements go before the catalogue's connections
    closingHost_.reset();
    universalImport_.reset();
    chartOfAccounts_.reset();
    postingFields_.reset();
    recordMarks_.reset();
    moduleState_.reset();
    userFields_.reset();
    attachments_.reset();
    dataSets_.reset();
    prePostingScripts_.reset();
    postings_.reset();
    documents_.reset();
    windowLibrary_.reset();
    // The window system holds callbacks into systemNames_ and boxes_, so it goes before both of
    // them.
    windows_.reset();
    listObjects_.reset();
    systemNames_.reset();
    formDictionary_.reset();
    boxes_.reset();
    kernel_.reset();
    // Its module list is already empty after UnloadAll, so no module code is run from here.
    loader_.reset();
    linker_.reset();
    tables_.reset();
    platform_.reset();
    system_.reset();
    // Cleared last, so code run by the service destructors can still reach the host, though only
    // those services not yet reset. Afterwards the process may construct a new Host.
    current_ = nullptr;
}

}  // namespace velta::host
