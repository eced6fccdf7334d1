#include "platform/end_signals.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// What the handler shares with the message box's process.
struct EndSignalRecord {
    // Set by the handler; never cleared.
    std::atomic<int> endRequested{0};
    // The process forked while a message box is being shown, 0 when none.
    std::atomic<pid_t> messageBoxProcess{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

// The signals that ask the program to end: kill's default, Ctrl-C in the
// terminal that started it, and the terminal going away.
constexpr int endSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct EndSignalState {
    // Whether catchEndSignals has run, and the record it made: null until
    // the end signals are caught, then in memory shared with forked processes.
    bool tried = false;
    EndSignalRecord* record = nullptr;
    // Set while a message box is shown; a process forked meanwhile is the
    // box's (forked processes see the value it had at the fork).
    bool showingMessageBox = false;
    // The environment the box's process runs with: null-terminated, made
    // before the first fork, since a forked child may not allocate.
    std::vector<std::string> messageBoxEnvironmentText;
    std::vector<char*> messageBoxEnvironment;
};

EndSignalState endSignalState;

// A second signal of the same kind takes its default action (SA_RESETHAND),
// ending the program at once should the orderly end ever hang.
void onEndSignal(int) {
    const int savedErrno = errno;
    EndSignalRecord* const record = endSignalState.record;
    record->endRequested.store(1);
    const pid_t box = record->messageBoxProcess.load();
    // The box's process has the default dispositions (inForkedProcess), but
    // nothing of it needs an orderly end: the X server takes its window down.
    if (box > 0) kill(box, SIGKILL);
    errno = savedErrno;
}

// Runs in every forked process, right after the fork. Only stores: the
// child of a process with threads may call nothing that takes a lock
// before it runs another program.
void inForkedProcess() {
    if (!endSignalState.showingMessageBox) return;
    if (!endSignalState.messageBoxEnvironment.empty()) {
        environ = endSignalState.messageBoxEnvironment.data();
    }
    EndSignalRecord* const record = endSignalState.record;
    if (record == nullptr) return;
    for (const int signalNumber : endSignals) signal(signalNumber, SIG_DFL);
    record->messageBoxProcess.store(getpid());
    // A signal that came before the id was written found nothing to end.
    if (record->endRequested.load() != 0) _exit(1);
}

// The program's environment with PATH pointing nowhere.
void makeMessageBoxEnvironment() {
    if (!endSignalState.messageBoxEnvironment.empty()) return;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "PATH=", 5) == 0) continue;
        endSignalState.messageBoxEnvironmentText.emplace_back(*variable);
    }
    endSignalState.messageBoxEnvironmentText.emplace_back("PATH=/nonexistent/drape-runs-no-helper");
    for (std::string& variable : endSignalState.messageBoxEnvironmentText) {
        endSignalState.messageBoxEnvironment.push_back(variable.data());
    }
    endSignalState.messageBoxEnvironment.push_back(nullptr);
}

}  // namespace

void catchEndSignals() {
    if (endSignalState.tried) return;
    endSignalState.tried = true;
    pthread_atfork(nullptr, nullptr, inForkedProcess);
    void* const shared = mmap(nullptr, sizeof(EndSignalRecord), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    endSignalState.record = new (shared) EndSignalRecord;
    for (const int signalNumber : endSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(signalNumber, &action, nullptr);
    }
}

bool endRequested() {
    return endSignalState.record != nullptr && endSignalState.record->endRequested.load() != 0;
}

void beginMessageBoxProcess() {
    makeMessageBoxEnvironment();
    endSignalState.showingMessageBox = true;
}

void endMessageBoxProcess() {
    endSignalState.showingMessageBox = false;
    if (endSignalState.record != nullptr) endSignalState.record->messageBoxProcess.store(0);
}
