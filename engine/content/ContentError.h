#pragma once
// The error of a failed content load: every problem found, each naming the
// file, the JSON path inside it and what was expected.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ContentProblem {
    std::string file;      // relative to the content root, or the absolute path of a missing root
    std::string jsonPath;  // "/children/3/components/0/cost"; empty for the whole file
    std::string message;

    std::string Text() const;  // "file: /json/path: message"
};

// What a check of one authored object (a component, a data asset, a record)
// finds wrong with one of its fields. The loader reports it as a load error at
// the field's JSON path; the game logs the same text where it meets an object
// built without the loader.
struct FieldProblem {
    std::string field;    // "dinoLevels", or a path inside it: "upgradeInfos/2/amount"
    std::string message;  // "needs at least two thresholds"

    std::string Text() const { return field + " " + message; }  // "dinoLevels needs at least two thresholds"
};

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentProblem> problems);
    const std::vector<ContentProblem>& problems() const { return problems_; }

private:
    std::vector<ContentProblem> problems_;
};

// A problem with one value, thrown while reading it; the loader records it with
// the file and path and goes on with the next value.
class FieldError : public std::runtime_error {
public:
    FieldError(const std::string& message, std::string jsonPath)
        : std::runtime_error(message), jsonPath_(std::move(jsonPath)) {}
    const std::string& jsonPath() const { return jsonPath_; }

private:
    std::string jsonPath_;
};

}  // namespace engine
