#pragma once
// Included ahead of everything in every test program (a forced include, see
// saurpark_tests): nlohmann::json checks its own preconditions with
// JSON_ASSERT, which is the C assert and so nothing at all in a build with
// NDEBUG. A const operator[] on a key the object lacks then reads past the
// map instead of failing. Here a broken precondition throws, in every build
// type, and the test that made it fails saying so (or, inside a noexcept
// function, the program stops with the same text).
#include <stdexcept>
#include <string>

namespace testsupport {

[[noreturn]] inline void JsonAssertFailed(const char* condition, const char* file, int line) {
    throw std::logic_error(std::string("nlohmann::json precondition broken: ") + condition + " (" + file + ":" +
                           std::to_string(line) +
                           "); a read through const operator[] of a key that is not there? Read with at, value, "
                           "contains or testsupport::At");
}

}  // namespace testsupport

#define JSON_ASSERT(x) ((x) ? static_cast<void>(0) : ::testsupport::JsonAssertFailed(#x, __FILE__, __LINE__))
