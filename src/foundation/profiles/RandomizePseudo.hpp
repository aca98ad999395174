#pragma once
// Draws bot nicknames from name pools. The first RandomizePseudo of an engine is kept across
// scene loads; later ones remove their object.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "foundation/profiles/PseudoPool.hpp"

class RandomizePseudo : public engine::Component {
public:
    static RandomizePseudo* instance();

    // numberRequired names from the pool; without duplicates unless the pool is too small for
    // that (logged, then duplicates are allowed). Empty for a missing or empty pool or a count
    // below 1.
    static std::vector<std::string> GetRandomPseudos(const PseudoPool* list, int numberRequired,
                                                     bool duplicateAllowed, int minCharacterCount,
                                                     int maxCharacterCount);
    static std::string GetRandomPseudo(const PseudoPool* list, int min, int max);

protected:
    void Awake() override;
};
