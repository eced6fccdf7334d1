#pragma once
// The tests' recorder of GL calls on the desktop. gl_call_recorder.cpp defines,
// with C linkage, every GL and GLU function that the programs call. In a test
// executable that links it, the programs' calls land there: while a trace is
// on (startGlCallTrace, platform/gl_call_trace.h) each one appends its line,
// and every call, traced or not, goes on to the system's libGL or libGLU.
//
// GLU draws its sphere with GL calls of its own, which reach the recorder as
// well since it stands in front of libGL for the whole process: those are
// passed on unrecorded, so that a trace holds what the program asked for and
// nothing of how GLU does it.
//
// Only executables that test the calls link it. A GL or GLU function that a
// program calls and the recorder does not define would go to the system
// unseen; check_gl_call_recorder.cmake catches that in each executable.

// The next gluNewQuadric returns null without calling GLU, as GLU does when
// memory is short; its line is still recorded.
void failNextGluNewQuadric();
