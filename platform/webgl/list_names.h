#pragma once
// The display-list names in use, kept as runs of consecutive names, so that
// glGenLists(256) or glDeleteLists(1, 1 << 30) costs a few runs rather than a
// name at a time.

#include <cstdint>
#include <map>

class ListNames {
public:
    // Takes the lowest run of `count` consecutive unused names from 1 up and
    // returns its first name; 0 when no such run exists (or count is 0).
    std::uint32_t reserve(std::uint32_t count);
    // Puts one name in use (a list made by glNewList with a name of its own).
    void markUsed(std::uint32_t name);
    // Frees the names first .. first + count - 1 (beyond the last name: up to
    // it); names already unused stay unused.
    void release(std::uint32_t first, std::uint32_t count);
    bool used(std::uint32_t name) const;
    bool empty() const { return runs_.empty(); }

private:
    void add(std::uint64_t first, std::uint64_t last);

    // First name → last name of each run; runs neither overlap nor touch.
    std::map<std::uint64_t, std::uint64_t> runs_;
};
