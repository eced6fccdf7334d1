#include "capture/quoted_input.h"

#include <cstdint>

namespace {

// Characters that print nothing yet change what is shown around them: a
// soft hyphen, marks and overrides of the writing direction (which can make
// a quoted word read backwards), zero-width spaces and joiners, line and
// paragraph separators, the byte-order mark, tags.
bool isInvisible(std::uint32_t c) {
    return c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// The length of the UTF-8 character that starts `text`, if it is a whole,
// shortest-form character that prints; 0 otherwise.
std::size_t printableCharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    std::uint32_t c = 0;
    std::uint32_t lowest = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, c = first & 0x1Fu, lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, c = first & 0x0Fu, lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, c = first & 0x07u, lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3Fu);
    }
    const bool valid = c >= lowest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    // U+0080..U+009F are controls: a terminal may take U+009B for the start
    // of an escape sequence.
    if (!valid || c < 0xA0 || isInvisible(c)) return 0;
    return length;
}

}  // namespace

std::string shownInput(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t shown = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        std::string_view piece;
        std::size_t width = 1;
        std::size_t used = 1;
        char escape[5];
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            piece = text.substr(at, 1);
        } else if (const std::size_t length =
                       c >= 0x80 ? printableCharacterLength(text.substr(at)) : 0;
                   length > 0) {
            piece = text.substr(at, length);
            used = length;
        } else {
            const char* named = c == '\\'   ? "\\\\"
                                : c == '\t' ? "\\t"
                                : c == '\n' ? "\\n"
                                : c == '\r' ? "\\r"
                                            : nullptr;
            if (named != nullptr) {
                piece = named;
            } else {
                constexpr char hex[] = "0123456789abcdef";
                escape[0] = '\\';
                escape[1] = 'x';
                escape[2] = hex[c >> 4];
                escape[3] = hex[c & 0xFu];
                piece = std::string_view(escape, 4);
            }
            width = piece.size();
        }
        if (shown + width > limit) return out + "…";
        out += piece;
        shown += width;
        at += used;
    }
    return out;
}

std::string quotedInput(std::string_view text) {
    std::string out(1, '\'');
    out += shownInput(text, quotedInputLimit);
    out += '\'';
    return out;
}

std::string shownPath(std::string_view path) { return shownInput(path, shownPathLimit); }
