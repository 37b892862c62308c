#pragma once
// The pools of projectile trails, one per trail type. No trail kind exists yet: the manager holds
// nothing and only counts its steps.

#include <cstdint>

class ovWeaponTrailManager
{
public:
    ovWeaponTrailManager() = delete;

    static void Startup();
    static void Update(float dt);
    static void Render();
    static void Shutdown();

    // Steps since Startup.
    static int32_t GetUpdateCount() { return s_updateCount; }

private:
    static int32_t s_updateCount;
};
