#pragma once
// The preferences store of the running engine. The app installs one backed by the player's file;
// an engine without one gets a memory-only store (logged once), so saving never crashes a run.
#include "engine/data/Preferences.hpp"

namespace foundation {
engine::Preferences& PrefsStore();
}
