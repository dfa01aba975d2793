/*
 * Turns a load's problems into one exception text, a line for each, leaving out an empty JSON
 * path.
 */
#include "engine/content/ContentError.h"

namespace engine {

namespace {
std::string Join(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (auto& p : problems) {
        if (!text.empty()) text += '\n';
        text += p.Text();
    }
    return text;
}
}  // namespace

std::string ContentProblem::Text() const {
    std::string text = file;
    if (!jsonPath.empty()) text += ": " + jsonPath;
    return text + ": " + message;
}

// The base is initialised first, so Join reads problems before the move empties it.
ContentError::ContentError(std::vector<ContentProblem> problems)
    : std::runtime_error(Join(problems)), problems_(std::move(problems)) {}

}  // namespace engine
