/*
 * Joins the variables of three record sources into one import layout and answers entry, field and
 * by-name requests from that single object.
 */
#include "ksh_imp_layout.h"

#include "dictionary_imports.h"
#include "distribution_vdd_record.h"
#include "network_files_record.h"
#include "universal_import_layouts.h"

namespace velta::network {

namespace {

// Module-static, made on first use: the linked dictionary points at these fields from start-up.
obligations::ImportLayout& Layout() {
    static obligations::ImportLayout layout = [] {
        std::vector<obligations::LayoutVariable> variables = DictionaryImportVariables();
        // The network file and distribution variables are appended after the dictionary ones,
        // because the layout takes all its variables as one list when it is built.
        for (const auto& more : {NetworkFileVariables(), VddVariables()})
            variables.insert(variables.end(), more.begin(), more.end());
        return obligations::ImportLayout(obligations::OlderLayoutFields(), obligations::OlderLayoutTableFields(),
                                         variables);
    }();
    return layout;
}

}  // namespace

std::vector<FdHead*> KshImpEntries() { return Layout().Entries(); }

std::span<MeroFD> KshImpFields() { return Layout().Fields(); }

MeroFD* KshImpField(const char* name) { return Layout().Field(name); }

}  // namespace velta::network
