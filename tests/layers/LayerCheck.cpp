// layer_check: holds every #include of the game's sources to the layers. Each area may include its
// own headers and those of the areas its library links (directly or through them), as the build's
// area table lists them (cmake/Areas.cmake writes it from the libraries' dependency lists); an
// include of any other area's header points up or across the layers and is a fault, named by
// its file, line and the two areas. A file no area's folder holds is a fault too.
//
// Usage: layer_check AREA_TABLE SOURCE_ROOT
// A file belongs to the area whose folder is the longest that holds it (an area's folder inside
// another's is its own area). Only quoted includes that name a file of the tree are checked: from
// the source root ("race/track/PathFollower.hpp") or beside the including file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Area {
    std::string name;
    std::string folder;  // relative to the source root, "/"-separated
    std::vector<std::string> uses;
};

std::string Generic(const fs::path& p) {
    return p.lexically_normal().generic_string();
}

// The area whose folder is the longest that holds `file` (a path relative to the source root).
const Area* Owner(const std::vector<Area>& areas, const std::string& file) {
    const Area* best = nullptr;
    for (const Area& a : areas) {
        const std::string prefix = a.folder + "/";
        if (file.compare(0, prefix.size(), prefix) == 0 && (!best || a.folder.size() > best->folder.size()))
            best = &a;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s AREA_TABLE SOURCE_ROOT\n", argv[0]);
        return 2;
    }
    std::vector<Area> areas;
    {
        std::ifstream in(argv[1]);
        if (!in) {
            std::fprintf(stderr, "layer_check: cannot read the area table %s\n", argv[1]);
            return 2;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            Area a;
            if (!(words >> a.name >> a.folder)) continue;
            for (std::string u; words >> u;) a.uses.push_back(u);
            areas.push_back(std::move(a));
        }
    }
    // What each area may include: itself and every area it uses, directly or through another.
    std::map<std::string, std::set<std::string>> reach;
    for (const Area& a : areas) {
        std::set<std::string>& r = reach[a.name];
        std::vector<std::string> todo{a.name};
        while (!todo.empty()) {
            const std::string n = todo.back();
            todo.pop_back();
            if (!r.insert(n).second) continue;
            for (const Area& b : areas)
                if (b.name == n) todo.insert(todo.end(), b.uses.begin(), b.uses.end());
        }
    }

    const fs::path root = argv[2];
    std::vector<std::string> files;
    for (const auto& f : fs::recursive_directory_iterator(root)) {
        if (!f.is_regular_file()) continue;
        const std::string ext = f.path().extension().string();
        if (ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".inc") files.push_back(Generic(f.path().lexically_relative(root)));
    }
    std::sort(files.begin(), files.end());

    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int faults = 0, checked = 0;
    for (const std::string& file : files) {
        const Area* from = Owner(areas, file);
        if (!from) {
            std::printf("%s: no area of the table holds this file\n", file.c_str());
            ++faults;
            continue;
        }
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target;
            if (fs::exists(root / m[1].str())) {
                target = Generic(m[1].str());
            } else if (const fs::path beside = fs::path(file).parent_path() / m[1].str(); fs::exists(root / beside)) {
                target = Generic(beside);
            } else {
                continue;  // not a file of this tree
            }
            ++checked;
            const Area* to = Owner(areas, target);
            if (!to || reach[from->name].count(to->name)) continue;
            std::printf("%s:%d: includes \"%s\": area %s may not use area %s\n", file.c_str(), number,
                        target.c_str(), from->name.c_str(), to->name.c_str());
            ++faults;
        }
    }
    std::printf("layer_check: %d includes of %zu files checked against %zu areas, %d faults\n", checked,
                files.size(), areas.size(), faults);
    return faults == 0 ? 0 : 1;
}
