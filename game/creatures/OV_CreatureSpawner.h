#pragma once
// The data spawners share; none yet.
class ovCreatureSpawner
{
public:
    static void InitialiseStaticData() {}
    static void DeinitialiseStaticData() {}
};
