/*
 * Keeps one callback per name and runs them all on Collect, in name order, so the report shows the
 * state at that moment; setting a name again replaces its callback.
 */
#include "engine/base/StateReport.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, StateReport::Section>& Sections() {
    static std::map<std::string, StateReport::Section> sections;
    return sections;
}
}  // namespace

void StateReport::Set(const std::string& name, Section section) { Sections()[name] = std::move(section); }
void StateReport::Remove(const std::string& name) { Sections().erase(name); }
void StateReport::Clear() { Sections().clear(); }

nlohmann::json StateReport::Collect() {
    nlohmann::json out = nlohmann::json::object();
    // An empty callback is reported as null, since calling an empty std::function throws.
    for (auto& [name, section] : Sections()) out[name] = section ? section() : nlohmann::json();
    return out;
}

}  // namespace engine
