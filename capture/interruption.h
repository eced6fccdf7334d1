#pragma once
// Interrupting a capture (Ctrl-C, a terminate or hang-up signal) must end it
// at any moment, by the same signal so that the caller sees how it ended,
// and must not leave its half-made output behind.
//
// Until the capture starts writing there is nothing to clean up, and the
// process may be waiting on anything (a key script read from a pipe whose
// writer never comes): a signal ends it at once. Once it writes, the first
// signal only sets a flag; the capture notices it between frames, removes
// its temporary files, says where it stopped and then ends by the signal.
// Should that take too long (a frame of a very large picture, a stuck
// terminal), a second signal ends the process at once, removing the
// temporary files from the handler itself.
//
// A signal the process was started with ignored (nohup's hang-up, a
// background job's interrupt) stays ignored, as the programs keep it.

// Catches SIGINT, SIGTERM and SIGHUP from now on, each unless it is ignored;
// a signal ends the process at once.
void catchInterruptions();

// From now on the first signal is only noted, for interruptionSignal().
void deferInterruptions();

// The signal that arrived since deferInterruptions(), or 0.
int interruptionSignal();

// Ends the process by `signalNumber` with its default action.
[[noreturn]] void endByInterruption(int signalNumber);

// What a signal ending the process at once calls first, from the handler:
// it must be async-signal-safe. Removes the capture's unfinished files.
void setImmediateEndCleanup(void (*cleanup)());
