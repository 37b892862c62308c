#pragma once
// Areas of lasting damage left by enemy weapons. No area kind exists yet: it holds nothing and only
// counts its steps.

#include <cstdint>

class ovLocalDamage
{
public:
    ovLocalDamage() = delete;

    // Room for areas of the two kinds.
    static void Startup(int32_t first, int32_t second);
    static void Update(float dt);
    static void Shutdown();

    // Steps since Startup.
    static int32_t GetUpdateCount() { return s_updateCount; }

private:
    static int32_t s_updateCount;
};
