#pragma once
// A pool of bot nicknames (a settings asset), with the draw of one name within length bounds.
#include <string>
#include <vector>

class PseudoPool {
public:
    std::string name = "PseudoPool";  // the asset's name, for log lines
    std::vector<std::string> _strings;

    // A name longer than min characters and, unless max is -1, shorter than max (both bounds
    // exclusive), drawn without replacement until one fits; empty (with a warning) when the
    // bounds cannot hold or no name fits.
    std::string GetRandomString(int min, int max) const;
};
