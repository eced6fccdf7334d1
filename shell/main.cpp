/*
 * Hands the platform the name and icon first, then returns runProgram's status.
 */
#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/program_identity.h"

int main() {
    platformSetProgramIdentity(programName, programIcon);
    return runProgram();
}
