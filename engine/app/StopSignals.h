#pragma once
// SIGTERM, SIGINT and SIGHUP end the run between two frames, whatever the mode: the loop sees
// the signal, the world ends as at a normal exit (the store is committed) and the exit code is
// 128 + the signal's number. A third signal while the first is still pending ends the process
// at once, so a run stuck inside a frame can still be stopped.
namespace engine {

class StopSignals {
public:
    // Installs the handlers and tells SDL to leave these signals alone (its own handlers only
    // queue a quit event, which a run without a window never reads). Earlier handlers come back
    // when this goes.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int Pending();
    // Forgets a pending signal (tests).
    static void Clear();
};

// "SIGTERM" and so on, for messages.
const char* StopSignalName(int signal);

}  // namespace engine
