#pragma once
// The head of the Zazadi electricity projectile: two spinner sprites jumping 0.6 of a turn fifteen
// times a second, half a step apart, and a ring of sixteen sprites flickering with lattice noise over
// time. Everything is rebuilt from the elapsed time every frame.

#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovZazadiElectricityVisual : public ovWeaponVisualBase
{
public:
    static constexpr int32_t c_ringSprites = 16;
    static constexpr float c_frameTime = 0.0666667f;
    static constexpr float c_frameTurn = 0.6f;
    static constexpr float c_innerSpinnerSize = 0.5625f;
    static constexpr float c_outerSpinnerSize = 0.84375f;

    // The blocks built, no time elapsed.
    ovZazadiElectricityVisual();
    ~ovZazadiElectricityVisual() override;

    // The spinner block on "ZazadiElectricitySpinner" and the circle block on "ZazadiCircularElectricity",
    // both additive, depth writes off.
    void InitialiseInstanceStateBlocks();
    // The two spinners, then the ring, at the position.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.125.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The spinners' angles (radians) at the time.
    static float InnerSpinnerAngle(float elapsed);
    static float OuterSpinnerAngle(float elapsed);
    // Ring sprite i's size (the same every frame), angle, and alpha at the time.
    static float RingSize(int32_t i);
    static float RingAngle(int32_t i);
    static uint32_t RingAlpha(int32_t i, float elapsed);

    float m_elapsed = 0.0f;

    const ovGenericInterfaceReduced_RenderStateBlock* GetSpinnerBlock() const { return m_spinnerBlock.get(); }
    const ovGenericInterfaceReduced_RenderStateBlock* GetCircleBlock() const { return m_circleBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_spinnerBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_circleBlock;
};
