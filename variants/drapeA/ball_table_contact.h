#pragma once
// drapeA's phase 3, in two builds with the same results bit for bit: the
// plain one in ball_table_contact.cpp (integrateNodesScalar), and beside it
// the vector build for processors with AVX2 (integrateNodesAvx2), which
// steps eight nodes of a row side by side. This header holds what both
// builds test a node against: the ball, the table volume and the mass.

#include "cloth/ball.h"
#include "cloth/cloth_state.h"

// A node this close to the ball's centre (squared) touches it; a little more
// than the drawn radius of 1.0.
inline constexpr double contactDistanceSquared = 1.05;

inline float nodeMass() { return 45 * spacing / 3; }

// The open box under the table top: -2.35 < x < 2.35, -4.05 < y < 0.05,
// -11.35 < z < -6.65, every bound strict. The bounds that follow spacing are
// worked out once per step, each in the precision its comparison uses.
struct TableVolume {
    float lowX = -45 * spacing / 4;  // against x + 0.1
    double highX = 45 * spacing / 4 + 0.1;
    float lowZ = -225 * spacing / 4;  // against z + 0.1
    double highZ = 0.1 - 135 * spacing / 4;

    bool contains(const ClothVector& p) const {
        return p.x + 0.1 > lowX && p.x < highX && p.y > -4.05 && p.y < 0.05 && p.z + 0.1 > lowZ &&
               p.z < highZ;
    }
};

// What a step of every node shares: the table, the ball and the mass, as
// they stand when the step begins.
struct StepContext {
    TableVolume table;
    ClothVector ball = ballPosition;
    float mass = nodeMass();
};
