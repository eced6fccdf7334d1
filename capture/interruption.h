#pragma once
// Interrupting a capture (Ctrl-C, a terminate or hang-up signal) must not
// leave its half-made output behind: the signal only sets a flag, the capture
// notices it between frames, removes its temporary files and then ends by
// the same signal, so that the caller sees how it ended.

// Catches SIGINT, SIGTERM and SIGHUP from now on.
void catchInterruptions();

// The signal that arrived, or 0.
int interruptionSignal();

// Ends the process by `signalNumber` with its default action.
[[noreturn]] void endByInterruption(int signalNumber);
