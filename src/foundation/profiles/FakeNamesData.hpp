#pragma once
// The bot manager's pool of bot nicknames (a settings asset): a plain list of names.
#include <string>
#include <vector>

struct FakeNamesData {
    std::string name = "FakeNamesData";  // the asset's name, for log lines
    std::vector<std::string> names;
};
