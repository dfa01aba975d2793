// libFuzzer target for the content loader, with every module's component
// types registered as the game has them. The input is a folder image: a line
// "== <path>" starts a file (relative to the content root) and the lines up to
// the next such line are its text. Each input is written into a fresh folder
// and checked whole; a load may fail only with a ContentError (any other
// exception, a crash or a sanitizer report is a fault).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/ContentSetup.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Layers.h"

namespace fs = std::filesystem;

namespace {

fs::path Root() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("saurpark-content-fuzz-" + std::to_string(::getpid()));
}

// A path the image may name: relative, inside the root, not too deep.
bool Acceptable(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/') return false;
    fs::path p = fs::path(name).lexically_normal();
    if (p.empty() || *p.begin() == ".." || !p.has_filename()) return false;
    return std::distance(p.begin(), p.end()) <= 6;
}

void WriteImage(const fs::path& root, std::string_view image) {
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    int files = 0;
    size_t at = 0;
    while (at < image.size() && files < 300) {
        size_t lineEnd = image.find('\n', at);
        std::string_view header = image.substr(at, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - at);
        at = lineEnd == std::string_view::npos ? image.size() : lineEnd + 1;
        if (header.rfind("== ", 0) != 0) continue;
        size_t next = image.find("\n== ", at > 0 ? at - 1 : 0);
        std::string_view text = image.substr(at, next == std::string_view::npos ? std::string_view::npos : next + 1 - at);
        at = next == std::string_view::npos ? image.size() : next + 1;
        std::string name(header.substr(3));
        if (!Acceptable(name)) continue;
        fs::path file = root / fs::path(name).lexically_normal();
        fs::create_directories(file.parent_path(), ec);
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        ++files;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = Root();
    static const bool registered = [] {
        app::RegisterAllContent(engine::ComponentRegistry::Global());
        return true;
    }();
    (void)registered;
    WriteImage(root, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Layers::Reset();
    try {
        engine::ContentLoader loader(root);
        (void)loader.CheckAll();
    } catch (const engine::ContentError&) {
    }
    return 0;
}
