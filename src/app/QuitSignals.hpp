#pragma once
// How a run ends from outside. SIGTERM, SIGINT and SIGHUP (a system shutting down, Ctrl-C, a
// closed terminal) ask the game to quit: the frame loops see the request between two frames and
// end the run the way closing the window does (the game's quit, the saved progress flushed,
// exit 0). A second signal of the same kind while the first is being honoured is ignored.
//
// Anything that ends the process with exit() while a run is live (the display's connection
// lost: the X library exits from inside the frame) flushes the saved progress first, through the
// store registered with LiveStore.
namespace engine {
class Preferences;
}

namespace app {

void InstallQuitSignals();
bool QuitSignalled();
// "SIGTERM", "SIGINT" or "SIGHUP": the signal that asked to quit (empty when none did).
const char* QuitSignalName();

// The store to flush should the process exit in the middle of a run; null once the run has ended.
void LiveStore(engine::Preferences* store);

}  // namespace app
