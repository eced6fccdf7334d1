#include "capture/interruption.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t deferring = 0;
volatile std::sig_atomic_t caughtSignal = 0;

sigset_t endSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : endSignals) sigaddset(&set, signalNumber);
    return set;
}

// Set before the capture starts writing, then only read, by the handler.
void (*volatile immediateEndCleanup)() = nullptr;

// Only async-signal-safe calls from here on: this runs in the handler.
[[noreturn]] void endAtOnce(int signalNumber) {
    if (immediateEndCleanup != nullptr) immediateEndCleanup();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // The handler runs with the end signals blocked: the signal raised
    // again must reach its default action now, not when the handler returns.
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

void onEndSignal(int signalNumber) {
    if (deferring != 0 && caughtSignal == 0) {
        caughtSignal = signalNumber;
        return;
    }
    endAtOnce(signalNumber);
}

}  // namespace

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    // One end signal at a time: a second one waits until the first has
    // been noted, and then ends the process.
    action.sa_mask = endSignalSet();
    // A noted signal must not fail a write or a wait under way: the capture
    // looks at the flag between frames. Before it is deferred, the handler
    // never returns, so nothing is restarted that should have been ended.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : endSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

void deferInterruptions() { deferring = 1; }

int interruptionSignal() { return caughtSignal; }

void endByInterruption(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);  // in case the signal cannot be delivered
}

void setImmediateEndCleanup(void (*cleanup)()) { immediateEndCleanup = cleanup; }
