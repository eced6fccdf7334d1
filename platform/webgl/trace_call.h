#pragma once
// TRACE_CALL("glTranslatef", traceFloat(x), ...): the call's line in the GL
// call trace, written while a trace is on. The arguments are formatted only
// then, so that the calls of a frame without a trace pay one test each.

#include "platform/gl_call_trace.h"

#define TRACE_CALL(name, ...)                                  \
    do {                                                       \
        if (glCallTraceOn()) traceGlCall(name, {__VA_ARGS__}); \
    } while (false)
