#pragma once
// The electric flash of the Queen tentacle's impact: for its first two steps a full-screen flash, then
// for six more three forked lightning arms drawn in the screen plane, which keep their shape between two
// updates and change at each, over a glow. Pooled in the scheduled-object archive.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class shRandomGenerator;

class ovElectricLightFlash : public ovScheduledObject
{
public:
    static constexpr int32_t c_stepCount = 8;
    static constexpr int32_t c_flashSteps = 2;
    static constexpr int c_armCount = 3;
    static constexpr int c_armPoints = 7;
    // The full-screen flash: alpha 191, red 25, green 178, blue 153.
    static constexpr uint32_t c_flashColour = 0xBF19B299u;

    // Its blocks, additive with depth test and write off: arms "energeticlight", glow "lensflare".
    ovElectricLightFlash();
    ~ovElectricLightFlash() override;

    static ovScheduledObject* CreationMethod() { return new ovElectricLightFlash; }

    // Active at the position for eight steps, the arms' seed the game generator's next state.
    void Begin(const mlVector3D& position);
    // Steps the game's generator into the seed; ends at the eighth update.
    void Update() override;
    // Before the second update the flash over the current display mode; after it the arms and glow.
    void Render() override;

    // One arm of up to seven points from the start along the screen-plane direction (x along the
    // camera's left, y its up) at the half-width, turning and forking (0.4 as wide) by the generator's
    // draws. Fatal without a current rendering info.
    void DrawArm(const mlVector3D& start, const mlVector2D& direction, float width, shRandomGenerator& generator);

    int32_t GetStepCounter() const { return m_stepCounter; }
    uint32_t GetSeed() const { return m_seed; }
    const mlVector3D& GetPosition() const { return m_position; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetArmBlock() const { return m_armBlock.get(); }
    const ovGenericInterfaceReduced_RenderStateBlock* GetGlowBlock() const { return m_glowBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_armBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_glowBlock;
    int32_t m_stepCounter = 0;
    int32_t m_stepCount = 0;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    uint32_t m_seed = 0;
};
