#pragma once
// Areas of lasting damage left by enemy weapons. No area kind exists yet: it holds nothing, counts its
// steps and the spheres asked of it, and has none free to give.

#include "support/ML_Vector.h"

#include <cstdint>

class ovLocalDamage
{
public:
    ovLocalDamage() = delete;

    // Room for areas of the two kinds.
    static void Startup(int32_t first, int32_t second);
    static void Update(float dt);
    static void Shutdown();

    // A damage sphere of the radius at the position for the lifetime, dealing the value; null when
    // none is free (nothing happens then).
    static ovLocalDamage* Occur(const mlVector3D& position, float radius, float lifetime, float value);

    // Steps since Startup.
    static int32_t GetUpdateCount() { return s_updateCount; }
    // Spheres asked for since the program began.
    static int32_t GetOccurRequestCount() { return s_occurRequests; }

private:
    static int32_t s_updateCount;
    static int32_t s_occurRequests;
};
