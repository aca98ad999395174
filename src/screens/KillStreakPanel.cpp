/*
 * Keeps the gauge's fill and the animator's flag in step: every fill update raises the flag, even
 * at 0, and Reset lowers it.
 */
#include "screens/KillStreakPanel.hpp"

void KillStreakPanel::Frenzy(bool on) {
    if (anim) anim->SetBool("Frenzy", on);
}

void KillStreakPanel::UpdateFillAmount(float x) {
    if (_fillImage) _fillImage->SetFillAmount(x);
    Frenzy(true);
}

void KillStreakPanel::ActivateSharkMode() {
    Frenzy(true);
    if (_fillImage) _fillImage->SetFillAmount(1);
}

void KillStreakPanel::Reset() {
    if (_fillImage) _fillImage->SetFillAmount(0);
    Frenzy(false);
}
