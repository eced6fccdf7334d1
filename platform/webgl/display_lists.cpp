/*
 * Keeps names and contents apart: names_ tracks which names are taken, while lists_ holds only
 * lists that have commands. A generated or emptied list takes a name but no map entry.
 */
#include "platform/webgl/display_lists.h"

#include <utility>

std::uint32_t DisplayLists::generate(std::uint32_t range) { return names_.reserve(range); }

void DisplayLists::remove(std::uint32_t first, std::uint32_t range) {
    if (range == 0) return;
    names_.release(first, range);
    // Computed in 64 bits so that first + range - 1 cannot wrap when the range reaches the top
    // name.
    const std::uint64_t last = std::uint64_t(first) + range - 1;
    // Whichever is shorter: the names in the range, or the lists there are.
    if (range <= lists_.size()) {
        for (std::uint64_t name = first; name <= last; ++name)
            lists_.erase(static_cast<std::uint32_t>(name));
        return;
    }
    std::erase_if(lists_,
                  [&](const auto& entry) { return entry.first >= first && entry.first <= last; });
}

void DisplayLists::store(std::uint32_t name, DisplayList&& list) {
    names_.markUsed(name);
    // An empty list leaves the map, but its name stays taken, so isList is true while find returns
    // null.
    if (list.commands.empty()) {
        lists_.erase(name);
        return;
    }
    lists_[name] = std::move(list);
}

const DisplayList* DisplayLists::find(std::uint32_t name) const {
    const auto entry = lists_.find(name);
    return entry == lists_.end() ? nullptr : &entry->second;
}
