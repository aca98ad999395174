/*
 * Turns termination signals into a flag that callers poll through QuitSignalled, since a handler
 * may do very little safely. Separately, an exit hook flushes the store last given to LiveStore;
 * passing null disarms it.
 */
#include "app/QuitSignals.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/data/Preferences.hpp"

namespace app {

namespace {

volatile std::sig_atomic_t g_Signal = 0;
engine::Preferences* g_LiveStore = nullptr;

extern "C" void OnQuitSignal(int signal) {
    // The first signal sticks: SIGINT followed by SIGTERM still reports SIGINT.
    if (g_Signal == 0) g_Signal = signal;
}

// Runs inside exit(): the game did not get to end its run, so its progress is saved here.
void FlushOnExit() {
    engine::Preferences* store = g_LiveStore;
    // Cleared before the flush, so the store is taken at most once per registration.
    g_LiveStore = nullptr;
    if (!store) return;
    std::fprintf(stderr, "floatrace: the run was cut short; saving progress before exiting\n");
    store->Flush();
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    static bool registered = false;
    // atexit would run the hook once per registration, so repeated installs add it only once.
    if (!registered) std::atexit(FlushOnExit);
    registered = true;
}

bool QuitSignalled() {
    return g_Signal != 0;
}

const char* QuitSignalName() {
    switch (g_Signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "";
    }
}

void LiveStore(engine::Preferences* store) {
    g_LiveStore = store;
}

}  // namespace app
