#pragma once
// The older upgrade, power-up and transport-shop systems, which this game keeps switched off (its
// hybrid meta game replaces them). Each can be turned on by a served configuration, and then works
// as it was made to:
//   OptimizationS2Config.Upgrade                 the first-generation upgrade panel of the menu
//   OptimizationS2Config.UpgradeV2               the second-generation upgrade panel
//   OptimizationS2Config.PassiveIncome           the passive income with its claim popup
//   OptimizationS3Config.TransportShop.Enabled   the transport shop of floaties and gliders
//   OptimizationS1Config.Powerups                the older power-up upgrade panel
// Their coins are the data manager's legacy balance, kept only while one of them is on (it reads
// -1 and takes no change otherwise). Each answer is read from the served items every time; with no
// loader running every switch reads off.
namespace LegacySwitches {

bool FirstGenerationUpgrades();
bool UpgradeSpecs();
bool PassiveIncome();
bool TransportShop();
bool PowerUpElements();
bool AnyOn();

}  // namespace LegacySwitches
