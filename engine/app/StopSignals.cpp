#include "engine/app/StopSignals.h"

#include <SDL.h>

#include <csignal>
#include <iterator>

namespace engine {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t gPending = 0;
volatile std::sig_atomic_t gCount = 0;
struct sigaction gBefore[sizeof kSignals / sizeof kSignals[0]];

extern "C" void OnStopSignal(int signal) {
    // `timeout` signals the child and then its whole group, so one request can come twice;
    // a third means the loop does not get round to it: die of the signal as if unhandled.
    gCount = gCount + 1;
    if (gCount >= 3) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (gPending == 0) gPending = signal;
}

}  // namespace

StopSignals::StopSignals() {
    Clear();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &gBefore[i]);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gBefore[i], nullptr);
}

int StopSignals::Pending() {
    return gPending;
}

void StopSignals::Clear() {
    gPending = 0;
    gCount = 0;
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace engine
