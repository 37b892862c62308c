#pragma once
// A one-second crackle of 32 electric sparks round a point: camera-facing sprites that flicker round,
// fade and jump to new places. A pooled scheduled object.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovElectricalBurst : public ovScheduledObject
{
public:
    static constexpr int c_sparkCount = 32;
    static constexpr float c_sparkLife = 0.25f;
    static constexpr float c_stepTime = 0.06666667f;
    static constexpr float c_sparkSize = 2.0f;

    // Builds its block: texture "ElectricitySpinner", additive.
    ovElectricalBurst();
    ~ovElectricalBurst() override;

    static ovScheduledObject* CreationMethod();

    // Scatters the sparks within 1 of the centre at random ages.
    void Begin(const mlVector3D& centre);
    // Ends past a second (the sparks still move in that call); a spark past its life jumps to within 0.5
    // of the centre and starts again.
    void Update() override;
    // One oriented sprite a spark; fatal without a rendering info.
    void Render() override;

    // The packed colour of spark i now: white, alpha 255 (1 - elapsed²)(1 - age²) truncated.
    uint32_t SparkColour(int index) const;
    // The turn of spark i now, in radians from 0 to 2 pi.
    float SparkAngle(int index) const;

    const mlVector3D& GetSparkPosition(int index) const { return m_positions[index]; }
    float GetSparkAge(int index) const { return m_ages[index]; }
    void SetSparkAge(int index, float age) { m_ages[index] = age; }
    float GetElapsed() const { return m_elapsed; }
    void SetElapsed(float elapsed) { m_elapsed = elapsed; }
    const mlVector3D& GetCentre() const { return m_centre; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock; // owned
    mlVector3D m_positions[c_sparkCount] = {};
    float m_ages[c_sparkCount] = {};
    float m_elapsed = 0.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
};
