#pragma once
// How a mech auto-blaster shot looks. Level 0 (the 50 mm shell) is a thin white tracer streak behind the
// shot; any other level (the plasma shot) is a ball of twenty electricity sprites at the shot, each spinning
// at its own steady rate. The shot writes its level into the visual at every launch and steps it once per
// simulation step. The visual has no records.

#include "game/weapons/OV_WeaponVisualBase.h"

#include <cstdint>

class ovMechAutoBlasterPrototypeVisual : public ovWeaponVisualBase
{
public:
    static constexpr int c_spinnerCount = 20;
    static constexpr float c_tracerLength = 3.5f;
    static constexpr float c_tracerWidth = 0.05f;
    static constexpr uint32_t c_tracerColour = 0xAFFFFFFFu;
    static constexpr float c_spinnerSize = 1.3f;
    static constexpr uint32_t c_spinnerColour = 0xFFFFFFFFu;
    static constexpr float c_collisionRadius = 0.2f;

    // Additive blocks on "tracer" and "electricityspinner"; each spinner's two axes from four draws of the
    // game's random sequence (a direction, then the turn of its plane's axes).
    ovMechAutoBlasterPrototypeVisual();
    ~ovMechAutoBlasterPrototypeVisual() override;

    // Level 0: the tracer from the position back 3.5 along the forward axis. Other levels: the spinners,
    // all at the position.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // No offset, radius 0.2.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // Turns spinner i's axes by the random rotator's entries i (about x, then y, then z); the rotator's
    // tables are drawn on the first call of the run.
    void Update();

    void SetLevel(int32_t level) { m_level = level; }
    int32_t GetLevel() const { return m_level; }
    const mlVector3D& GetFirstAxis(int i) const { return m_firstAxes[i]; }
    const mlVector3D& GetSecondAxis(int i) const { return m_secondAxes[i]; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetTracerBlock() const { return m_tracerBlock; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetSpinnerBlock() const { return m_spinnerBlock; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_tracerBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_spinnerBlock;
    int32_t m_level = 0;
    mlVector3D m_firstAxes[c_spinnerCount];
    mlVector3D m_secondAxes[c_spinnerCount];
};
