// drape-capture: the command users run. It checks the program's name and
// hands the rest of the command line to that program's capture engine,
// drape-capture-<program>, which lies in the same directory: there and
// nowhere else.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "capture/capture_options.h"
#include "capture/quoted_input.h"

namespace {

int badCommand(const std::string& message) {
    std::fprintf(stderr, "drape-capture: %s\nTry 'drape-capture --help'.\n", message.c_str());
    return exitBadCommand;
}

std::string programList() {
    std::string list;
    for (const char* name : capturePrograms) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// The directory this executable lies in, from the kernel's own record of
// it (a link to it, as /usr/games/drape-capture, resolved); false with
// `error` when that cannot be read. Nothing else will do: the name it was
// started by may be a link or a bare name found on PATH, and the current
// directory is wherever the user happens to be, where a file of the
// engine's name is anybody's.
bool ownDirectory(std::string& directory, std::string& error) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        error = std::string("/proc/self/exe: ") + std::strerror(length < 0 ? errno : ENOENT);
        return false;
    }
    const std::string self(path, static_cast<std::size_t>(length));
    const std::size_t slash = self.rfind('/');
    if (slash == std::string::npos || self[0] != '/') {
        error = "/proc/self/exe: not a full path: " + self;
        return false;
    }
    directory = slash == 0 ? "/" : self.substr(0, slash);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return badCommand("which program? One of " + programList() + ".");
    const std::string program = argv[1];
    if (program == "--help" || program == "-h") {
        std::fputs(captureUsage(), stdout);
        return 0;
    }
    if (!isCaptureProgram(program)) {
        if (program.starts_with("-")) {
            return badCommand(
                "the program comes first: drape-capture PROGRAM [OPTIONS] --out PATH, PROGRAM one of " +
                programList());
        }
        return badCommand("unknown program " + quotedInput(program) + ": one of " + programList());
    }

    const std::string engineName = "drape-capture-" + program;
    std::string directory;
    std::string error;
    if (!ownDirectory(directory, error)) {
        std::fprintf(
            stderr,
            "drape-capture: cannot find %s: it lies beside drape-capture, whose own path is unknown (%s)\n",
            engineName.c_str(), error.c_str());
        return exitFailed;
    }
    const std::string engine = directory + (directory == "/" ? "" : "/") + engineName;
    std::vector<char*> engineArguments;
    engineArguments.push_back(const_cast<char*>(engine.c_str()));
    for (int i = 2; i < argc; ++i) engineArguments.push_back(argv[i]);
    engineArguments.push_back(nullptr);
    execv(engine.c_str(), engineArguments.data());
    std::fprintf(stderr, "drape-capture: cannot start %s: %s\n", engine.c_str(),
                 std::strerror(errno));
    return exitFailed;
}
