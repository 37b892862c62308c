#pragma once
// The Queen tentacle's impact sequence. The least form: a pooled object that records where and how it
// was begun, shows nothing and ends at its first update.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovQueenTentacleImpactSchedule : public ovScheduledObject
{
public:
    enum ImpactType : int32_t
    {
        ImpactType_World = 0,
        ImpactType_Creature = 1,
    };

    static ovScheduledObject* CreationMethod() { return new ovQueenTentacleImpactSchedule; }

    // Active with the place and type kept; a type other than 0 or 1 does nothing.
    void Begin(const mlVector3D& position, ImpactType type);
    void Update() override { End(); }

    const mlVector3D& GetPosition() const { return m_position; }
    ImpactType GetType() const { return m_type; }
    // Sequences begun since the last ResetRecord.
    static int32_t GetBeginCount() { return s_beginCount; }
    static void ResetRecord() { s_beginCount = 0; }

private:
    mlVector3D m_position = mlVector3DZero;
    ImpactType m_type = ImpactType_World;

    static int32_t s_beginCount;
};

// The Queen arena's wall of fire between two floor points for the duration. The least form records the
// request.
void ovQueenStartWallOfFire(const mlVector3D& a, const mlVector3D& b, float duration);

struct ovQueenWallOfFireRecord
{
    int32_t m_count = 0;
    mlVector3D m_a = mlVector3DZero;
    mlVector3D m_b = mlVector3DZero;
    float m_duration = 0.0f;
};
// Walls asked for since the last reset, and the last one.
ovQueenWallOfFireRecord& ovQueenWallOfFireRequests();
