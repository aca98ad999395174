#pragma once
// The developer menu's wallet cheats: currency added without a purchase. The payments go through
// the wallet with the "cheat" placement, which analytics leaves out, and with no origin, so no
// fly-in plays for them.
#include "foundation/SingletonMB.hpp"

class CheatsManager : public SingletonMB<CheatsManager> {
public:
    void AddCoins(int coins);
    void AddGems(int gems);
    void AddSkipIts(int skipIts);
};
