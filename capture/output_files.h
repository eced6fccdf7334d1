#pragma once
// Where a capture's pictures go, and how they get there whole: each file is
// written under a hidden temporary name in its own directory and renamed to
// its real name only when the capture has succeeded, so that a failed or
// interrupted capture leaves no file, complete or half-written, behind.

#include <cstdio>
#include <string>
#include <vector>

// The frames a capture writes: every `every`-th frame and the last one;
// only the last when `every` is 0. Frames count from 1.
std::vector<int> framesToWrite(int frames, int every);

// "shots/drape.png" and 120 give "shots/drape-000120.png".
std::string numberedPath(const std::string& path, int frame);

// Checks, before anything is drawn, that every path can be written: none is
// a directory, and a file can be created in the directory of each. False
// with `error` saying which path and why.
bool checkWritable(const std::vector<std::string>& paths, std::string& error);

// One output file on its way: a temporary file beside its final path until
// publish() renames it there. Destroying it unpublished removes the
// temporary file.
class StagedFile {
public:
    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    ~StagedFile();

    // Creates the temporary file for `finalPath`, open for writing.
    bool open(const std::string& finalPath, std::string& error);
    // The open temporary file, for the encoder to write to.
    std::FILE* stream() const { return stream_; }
    // Flushes and closes the temporary file; false on a write error.
    bool finish(std::string& error);
    // Gives the finished file its final name.
    bool publish(std::string& error);
    // Closes and removes the temporary file, if any.
    void discard();

    const std::string& finalPath() const { return finalPath_; }

private:
    std::string finalPath_;
    std::string temporaryPath_;
    std::FILE* stream_ = nullptr;
};

// Publishes every file in order; stops at the first failure.
bool publishAll(std::vector<StagedFile>& files, std::string& error);
