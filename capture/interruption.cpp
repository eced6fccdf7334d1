#include "capture/interruption.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void noteSignal(int signalNumber) { caughtSignal = signalNumber; }

}  // namespace

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

int interruptionSignal() { return caughtSignal; }

void endByInterruption(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);  // in case the signal is blocked
}
