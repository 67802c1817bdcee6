// Scenario steps that prepare data: new databases, statements on the firm's, and the stand-ins of
// the obligation modules' neighbours that are not built yet.
#include <exception>
#include <filesystem>

#include "platform/platform.h"
#include "scenario.h"
#include "tables/base_service.h"
#ifdef VELTA_NEIGHBOUR_FAKES
#include "neighbour_fakes.h"
#endif

namespace velta::host {

bool ScenarioRunner::NewDatabase(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("new-database takes no argument");
    std::error_code error;
    std::filesystem::remove_all(host_.config().dataRoot / "srv" / "DAT", error);
    return !error || Fail("new-database: " + error.message());
}

bool ScenarioRunner::Sql(const std::vector<std::string>& words) {
    if (words.size() < 2) return Fail("sql takes a statement");
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (i == 1 ? "" : " ") + words[i];
    try {
        host_.platform().baseService().Catalogue().WorkConnection().Execute(text);
    } catch (const std::exception& error) {
        return Fail(std::string("sql: ") + error.what());
    }
    return true;
}

bool ScenarioRunner::StandIns(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("stand-ins takes no argument");
#ifdef VELTA_NEIGHBOUR_FAKES
    test::RegisterNeighbourFakes(host_);
    return true;
#else
    return Fail("this build has no stand-ins");
#endif
}

}  // namespace velta::host
