#include "app/OutputFiles.hpp"

#include <system_error>

namespace app {

namespace {

// Whether `inner` is `outer` or lies below it, component by component (both made absolute, with
// the symbolic links of what exists resolved, so a link into the data folder counts as inside).
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::weakly_canonical(std::filesystem::absolute(inner, ec), ec);
    if (ec) return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(std::filesystem::absolute(outer, ec), ec);
    if (ec) return false;
    auto i = a.begin();
    for (auto j = b.begin(); j != b.end(); ++j, ++i) {
        if (j->empty()) continue;  // a trailing separator
        if (i == a.end() || *i != *j) return false;
    }
    return true;
}

}  // namespace

std::string CheckOutputFile(const std::string& option, const std::string& file,
                            const std::filesystem::path& dataDir) {
    const std::string what = option + " " + file;
    if (file.empty()) return what + ": no file named";
    std::error_code ec;
    const std::filesystem::path path(file);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec))
        return what + ": the folder " + folder.string() + " does not exist";
    if (!dataDir.empty() && Inside(path, dataDir))
        return what + ": that is inside the data folder " + dataDir.string() +
               ", where the saved progress lives; choose a file elsewhere";
    if (std::filesystem::is_directory(path, ec)) return what + ": that is a folder";
    return {};
}

}  // namespace app
