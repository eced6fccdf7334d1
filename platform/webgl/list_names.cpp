/*
 * Allocates and frees display-list names as merged runs in an ordered map keyed by first name;
 * names are handled as 64-bit values so that last + 1 and first + count - 1 cannot wrap at the top
 * name.
 */
#include "platform/webgl/list_names.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr std::uint64_t lastName = UINT32_MAX;
}  // namespace

std::uint32_t ListNames::reserve(std::uint32_t count) {
    if (count == 0) return 0;
    std::uint64_t candidate = 1;
    for (const auto& [first, last] : runs_) {
        // Stops at the first gap wide enough: with runs 1..3 and 6..9 and count 2, candidate goes
        // from 1 to 4, 6 - 4 = 2 is enough, so 4 is returned and add merges everything into 1..9.
        if (first - candidate >= count) break;
        candidate = std::max(candidate, last + 1);
    }
    // Name 0 is never given out, so 0 can mean failure.
    if (candidate + count - 1 > lastName) return 0;
    add(candidate, candidate + count - 1);
    return static_cast<std::uint32_t>(candidate);
}

void ListNames::markUsed(std::uint32_t name) {
    if (name != 0) add(name, name);
}

void ListNames::add(std::uint64_t first, std::uint64_t last) {
    auto next = runs_.upper_bound(first);
    if (next != runs_.begin()) {
        const auto before = std::prev(next);
        if (before->second + 1 >= first) {
            first = before->first;
            last = std::max(last, before->second);
            runs_.erase(before);
        }
    }
    while (next != runs_.end() && next->first <= last + 1) {
        last = std::max(last, next->second);
        next = runs_.erase(next);
    }
    runs_[first] = last;
}

void ListNames::release(std::uint32_t firstName, std::uint32_t count) {
    if (count == 0) return;
    const std::uint64_t first = firstName;
    // With run 1..10, release(4, 3) gives last 6 and leaves runs 1..3 and 7..10.
    const std::uint64_t last = std::min<std::uint64_t>(first + count - 1, lastName);
    auto run = runs_.upper_bound(first);
    if (run != runs_.begin()) --run;
    while (run != runs_.end() && run->first <= last) {
        const auto [runFirst, runLast] = *run;
        if (runLast < first) {
            ++run;
            continue;
        }
        run = runs_.erase(run);
        if (runFirst < first) runs_[runFirst] = first - 1;
        if (runLast > last) {
            runs_[last + 1] = runLast;
            break;
        }
    }
}

bool ListNames::used(std::uint32_t name) const {
    auto run = runs_.upper_bound(name);
    if (run == runs_.begin()) return false;
    --run;
    return name <= run->second;
}
