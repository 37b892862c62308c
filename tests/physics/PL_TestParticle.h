#pragma once
// A body held by its own type in tests and benchmarks, so never deleted through a base.

#include "physics/PL_PhysicsKinematicParticle.h"

struct plTestParticle final : plPhysicsKinematicParticle
{
};
