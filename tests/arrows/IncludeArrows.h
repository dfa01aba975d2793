#pragma once
// The include check: reads the module table the build writes (each module's
// folder, the folders it may include and the restricted outside headers it may
// include) and every #include of the sources under the given roots, and
// reports each include that crosses an arrow the table does not declare.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace arrows {

namespace fs = std::filesystem;

struct Module {
    std::string dir;                 // relative to the source root, '/'-separated
    std::set<std::string> uses;      // folders of the modules it may include
    std::set<std::string> headers;   // restricted header prefixes it may include
};

struct Table {
    std::vector<std::string> restricted;
    std::map<std::string, Module> modules;  // by folder

    // The module a source folder belongs to: the deepest module folder that
    // holds it (a module's subfolders are its own unless they are modules).
    const Module* Owner(const std::string& folder) const {
        const Module* best = nullptr;
        for (const auto& [dir, m] : modules) {
            bool inside = folder == dir || (folder.size() > dir.size() && folder.compare(0, dir.size(), dir) == 0 &&
                                            folder[dir.size()] == '/');
            if (inside && (!best || dir.size() > best->dir.size())) best = &m;
        }
        return best;
    }
};

inline std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Throws std::runtime_error naming the line that cannot be read.
inline Table ReadTable(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    Table t;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::vector<std::string> parts;
        std::string part;
        std::istringstream fields(line);
        while (std::getline(fields, part, '|')) parts.push_back(part);
        if (parts.empty()) continue;
        auto name = Words(parts[0]);
        if (name.size() != 1)
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": expected a folder before '|'");
        if (name[0] == "restricted") {
            if (parts.size() > 1) t.restricted = Words(parts[1]);
            continue;
        }
        Module m;
        m.dir = name[0];
        if (parts.size() > 1)
            for (auto& w : Words(parts[1])) m.uses.insert(w);
        if (parts.size() > 2)
            for (auto& w : Words(parts[2])) m.headers.insert(w);
        t.modules[m.dir] = std::move(m);
    }
    return t;
}

inline std::string Generic(const fs::path& p) { return p.lexically_normal().generic_string(); }

// Every include across an undeclared arrow under root/<each of roots>, one
// "file:line: why" a finding.
inline std::vector<std::string> Check(const Table& table, const fs::path& root, const std::vector<std::string>& roots) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> findings;
    for (const auto& top : roots) {
        if (!fs::exists(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl"))
                files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string rel = Generic(fs::relative(file, root));
            std::string folder = Generic(fs::relative(file.parent_path(), root));
            const Module* own = table.Owner(folder);
            if (!own) {
                findings.push_back(rel + ": its folder is no module (declare it with saurpark_module)");
                continue;
            }
            std::ifstream in(file);
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::string where = rel + ":" + std::to_string(number) + ": ";
                std::string name = m[2];
                if (m[1] == "<") {
                    for (const auto& prefix : table.restricted)
                        if (name.compare(0, prefix.size(), prefix) == 0 && !own->headers.count(prefix))
                            findings.push_back(where + "<" + name + "> is for the modules declared with HEADERS " +
                                               prefix + ", not " + own->dir);
                    continue;
                }
                // Quoted: ours when it names a file from the source root or
                // from the including file's folder.
                std::string target;
                if (fs::exists(root / name))
                    target = Generic(fs::path(name).parent_path());
                else if (fs::exists(file.parent_path() / name))
                    target = Generic(fs::relative((file.parent_path() / name).lexically_normal().parent_path(), root));
                else {
                    std::string first = name.substr(0, name.find('/'));
                    if (std::find(roots.begin(), roots.end(), first) != roots.end())
                        findings.push_back(where + "\"" + name + "\" does not exist");
                    continue;
                }
                const Module* to = table.Owner(target);
                if (!to) {
                    findings.push_back(where + "\"" + name + "\" is in no module");
                    continue;
                }
                if (to != own && !own->uses.count(to->dir))
                    findings.push_back(where + own->dir + " may not include " + to->dir + " (\"" + name + "\")");
            }
        }
    }
    return findings;
}

}  // namespace arrows
