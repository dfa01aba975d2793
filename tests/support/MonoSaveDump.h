#pragma once
// A save file the game wrote, read by the reference runtime (Mono's binary
// serializer): one line per record, "entity key type fields" (see
// tests/interop/GameSaveDump.cs).
#include <filesystem>
#include <string>
#include <utility>

#include "support/RunCommand.h"

namespace testsupport {

inline bool MonoInstalled() {
    return RunCommand("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1").first == 0;
}

// Builds the dump program into workDir and runs it on saveFile: exit code and output.
inline std::pair<int, std::string> DumpSaveWithMono(const std::filesystem::path& workDir, const std::filesystem::path& saveFile) {
    std::string exe = (workDir / "Saurpark.exe").string();
    auto built = RunCommand("mcs -nologo -main:GameSaveDump -out:" + exe + " " SAURPARK_SOURCE_DIR
                            "/tests/interop/SaveInterop.cs " SAURPARK_SOURCE_DIR "/tests/interop/GameSaveDump.cs 2>&1");
    if (built.first != 0) return built;
    return RunCommand("mono " + exe + " " + saveFile.string() + " 2>&1");
}

}  // namespace testsupport
