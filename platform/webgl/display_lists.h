#pragma once
// A context's display lists: their names and the commands each one holds.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/webgl/gl_command.h"
#include "platform/webgl/list_names.h"
#include "platform/webgl/matrix4.h"

struct DisplayList {
    std::vector<GlCommand> commands;
    // The matrices of its multiplyMatrix commands, which do not fit in one.
    std::vector<Matrix4> matrices;
};

class DisplayLists {
public:
    // glGenLists: `range` consecutive unused names, the lowest run from 1
    // (as the desktop's GL hands them out), each now an empty list; 0 when
    // there is no such run.
    std::uint32_t generate(std::uint32_t range);
    // glDeleteLists: lists first .. first + range - 1 go, with their names.
    void remove(std::uint32_t first, std::uint32_t range);
    // glEndList: `list` becomes the contents of list `name`, in place of
    // whatever it held.
    void store(std::uint32_t name, DisplayList&& list);
    // The list of that name, or null when it has no commands.
    const DisplayList* find(std::uint32_t name) const;
    bool isList(std::uint32_t name) const { return names_.used(name); }

private:
    ListNames names_;
    std::unordered_map<std::uint32_t, DisplayList> lists_;
};
