#pragma once
// The files a run writes besides the save (the race reports of --report, the analytics lines of
// --analytics-out) are the player's to point anywhere but at the save: a path inside the data
// folder could truncate or grow into the store, so it is refused, as is a folder that does not
// exist (nothing is created on the way). A refusal is one line naming the path and the run does not
// start (exit 1); a write or flush that fails during the run ends it the same way, after the
// game's own quit has saved its progress.
#include <filesystem>
#include <string>

namespace app {

// Empty when `file` may be written by the run whose saved progress lives in `dataDir`; else the
// line that says why not ("--report /x/y.jsonl: the folder /x does not exist").
std::string CheckOutputFile(const std::string& option, const std::string& file,
                            const std::filesystem::path& dataDir);

}  // namespace app
