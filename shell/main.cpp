#include <cstdio>

int main() {
    std::fputs("The window shell is not built yet: this build has the simulation and its tests only.\n", stderr);
    return 1;
}
