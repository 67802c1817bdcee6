/*
 * Turns a form's JSON file into a FormResource. FormResourcePath maps the form name to a file, and
 * ReadFormResource parses it, passing each control to ReadControl. A control needs its id, name
 * and kind, and a menu item its command; other keys fall back to defaults when absent. Bad syntax,
 * a missing required key or a wrong type comes out as a runtime_error that names the file.
 */
#include "form_resource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace velta::host {

namespace {

using Json = nlohmann::json;

// Identifiers are written in hexadecimal text ("0x6000001") or as numbers.
uint32_t ReadId(const Json& value) {
    // Base 0 lets the prefix decide: "0x10" is 16, "10" is 10 and "010" is octal 8.
    if (value.is_string()) return static_cast<uint32_t>(std::stoul(value.get<std::string>(), nullptr, 0));
    return value.get<uint32_t>();
}

ControlDefinition ReadControl(const Json& json) {
    ControlDefinition control;
    control.id = ReadId(json.at("id"));
    control.name = json.at("name").get<std::string>();
    control.kind = json.at("kind").get<std::string>();
    control.field = json.value("field", "");
    control.table = json.value("table", "");
    control.columns = json.value("columns", std::vector<std::string>{});
    for (const Json& column : json.value("column-ids", Json::array())) control.columnIds.push_back(ReadId(column));
    control.enabled = json.value("enabled", true);
    control.visible = json.value("visible", true);
    control.checked = json.value("checked", false);
    return control;
}

}  // namespace

std::filesystem::path FormResourcePath(const std::filesystem::path& formsDir, const std::string& formName) {
    std::string relative = formName;
    for (char& c : relative)
        if (c == '\\') c = '/';
    // The name `Docs\Main` gives Docs/Main.json under `formsDir`. The extension is appended as
    // text, so a dot within the name stays.
    return formsDir / (relative + ".json");
}

FormResource ReadFormResource(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("form resource " + file.string() + " cannot be read");
    try {
        const Json json = Json::parse(in);
        FormResource form;
        form.caption = json.value("caption", "");
        form.bind = json.value("bind", false);
        form.shown = json.value("shown", false);
        form.rows = json.value("rows", false);
        for (const Json& control : json.value("controls", Json::array())) form.controls.push_back(ReadControl(control));
        for (const Json& item : json.value("menu", Json::array()))
            form.menu.push_back({item.at("command").get<int>(), item.value("name", "")});
        return form;
    } catch (const std::exception& e) {
        throw std::runtime_error("form resource " + file.string() + ": " + e.what());
    }
}

}  // namespace velta::host
