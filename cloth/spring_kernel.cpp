#include "cloth/spring_kernel.h"

#include "cloth/cloth_state.h"

void springKernel() {
    evaluateSpring(clothGrid[row][column], clothGrid[row + rowOffset][column + columnOffset], slotCount);
}
