#include "capture/output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "capture/interruption.h"

namespace {

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's umask, to give finished files the mode a plain open gives.
mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

std::vector<int> framesToWrite(int frames, int every) {
    std::vector<int> written;
    if (every > 0) {
        for (int frame = every; frame < frames; frame += every) written.push_back(frame);
    }
    written.push_back(frames);
    return written;
}

std::string numberedPath(const std::string& path, int frame) {
    char number[16];
    std::snprintf(number, sizeof number, "-%06d", frame);
    const std::size_t dot = path.rfind('.');
    return path.substr(0, dot) + number + path.substr(dot);
}

bool checkWritable(const std::vector<std::string>& paths, std::string& error) {
    std::string checkedDirectory;
    for (const std::string& path : paths) {
        struct stat status {};
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            error = "cannot write " + path + ": it is a directory";
            return false;
        }
        const std::string directory = directoryOf(path);
        if (directory == checkedDirectory) continue;
        // Creating the temporary file is the one test that covers every
        // reason (no directory, no permission, a read-only file system).
        StagedFile probe;
        std::string problem;
        if (!probe.open(path, problem)) {
            error = problem;
            return false;
        }
        probe.discard();
        checkedDirectory = directory;
    }
    return true;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : finalPath_(std::move(other.finalPath_)),
      temporaryPath_(std::exchange(other.temporaryPath_, {})),
      stream_(std::exchange(other.stream_, nullptr)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        finalPath_ = std::move(other.finalPath_);
        temporaryPath_ = std::exchange(other.temporaryPath_, {});
        stream_ = std::exchange(other.stream_, nullptr);
    }
    return *this;
}

StagedFile::~StagedFile() { discard(); }

bool StagedFile::open(const std::string& finalPath, std::string& error) {
    discard();
    finalPath_ = finalPath;
    std::string pattern = directoryOf(finalPath) + "/." + fileNameOf(finalPath) + ".XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = "cannot write " + finalPath + ": " + std::strerror(errno);
        return false;
    }
    temporaryPath_ = pattern;
    noteTemporaryFile(temporaryPath_);
    // mkstemp makes the file private; the finished file gets the usual mode.
    if (fchmod(descriptor, 0666 & ~currentUmask()) != 0 || (stream_ = fdopen(descriptor, "wb")) == nullptr) {
        error = "cannot write " + finalPath + ": " + std::strerror(errno);
        close(descriptor);
        discard();
        return false;
    }
    return true;
}

bool StagedFile::finish(std::string& error) {
    if (stream_ == nullptr) return true;
    const bool flushed = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!flushed || !closed) {
        error = "cannot write " + finalPath_ + ": " + std::strerror(flushed ? errno : flushError);
        return false;
    }
    return true;
}

bool StagedFile::publish(std::string& error) {
    if (!finish(error)) return false;
    if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
        error = "cannot write " + finalPath_ + ": " + std::strerror(errno);
        return false;
    }
    forgetTemporaryFile(temporaryPath_);
    temporaryPath_.clear();
    return true;
}

void StagedFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporaryPath_.empty()) {
        std::remove(temporaryPath_.c_str());
        forgetTemporaryFile(temporaryPath_);
        temporaryPath_.clear();
    }
}

bool publishAll(std::vector<StagedFile>& files, std::string& error) {
    for (StagedFile& file : files) {
        if (!file.publish(error)) return false;
    }
    return true;
}
