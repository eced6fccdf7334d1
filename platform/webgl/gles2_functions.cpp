/*
 * Fills the GLES2 function table by name through the platform's lookup, stopping at the first name
 * not found.
 */
#include "platform/webgl/gles2_functions.h"

bool loadGles2Functions(GlesProcAddress lookup, Gles2Functions& functions, std::string& error) {
    if (lookup == nullptr) {
        error = "no way to look up the GLES2 functions";
        return false;
    }
// Expanded once per table entry; each name gets its gl prefix by string pasting.
#define DRAPE_GLES2_LOAD(type, name)                              \
    functions.name = reinterpret_cast<type>(lookup("gl" #name));  \
    if (functions.name == nullptr) {                              \
        error = "the GLES2 function gl" #name " cannot be found"; \
        return false;                                             \
    }
    DRAPE_GLES2_FUNCTIONS(DRAPE_GLES2_LOAD)
#undef DRAPE_GLES2_LOAD
    return true;
}
