/*
 * Draws an auto-blaster shot in one of two forms chosen by the stored level. The constructor gives
 * each spinner a random pair of perpendicular axes, Update turns those pairs in place, and Render
 * reads them without changing them. Only the non-zero levels draw the spinners, though Update
 * turns them at every level.
 */
#include "game/enemyweapons/OV_MechAutoBlasterVisual.h"

#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"
#include "support/UT_RandomRotator.h"

namespace
{

// The next raw state of the game's sequence, for the rotator's tables; 0 without it.
uint32_t AutoBlasterVisualState()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? static_cast<uint32_t>(random->GetIntegerBelow(shRandom::s_maxPlusOne)) : 0u;
}

} // namespace

ovMechAutoBlasterPrototypeVisual::ovMechAutoBlasterPrototypeVisual()
    : m_tracerBlock(ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEffectTexture("tracer"))),
      m_spinnerBlock(ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEffectTexture("electricityspinner")))
{
    for (int i = 0; i < c_spinnerCount; ++i)
    {
        // Three statements fix the order of the draws; inside one constructor call the argument
        // order would be unspecified. A draw of 0.75 becomes 0.5.
        const float x = 2.0f * ovBehaviourDraw() - 1.0f;
        const float y = 2.0f * ovBehaviourDraw() - 1.0f;
        const float z = 2.0f * ovBehaviourDraw() - 1.0f;
        mlVector3D direction(x, y, z);
        direction.Normalise();
        mlVector3D u;
        mlVector3D v;
        utCalculateBasisAxesOnPlane(direction, u, v);
        // A quarter turn between the two angles keeps the axes perpendicular, both in the plane
        // across the direction.
        const float a = c_mlTwoPi * ovBehaviourDraw();
        m_firstAxes[i] = utRotatedVectorOnBasisAxes(a, u, v);
        m_secondAxes[i] = utRotatedVectorOnBasisAxes(a + c_mlHalfPi, u, v);
    }
}

ovMechAutoBlasterPrototypeVisual::~ovMechAutoBlasterPrototypeVisual()
{
    delete m_tracerBlock;
    delete m_spinnerBlock;
}

void ovMechAutoBlasterPrototypeVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = c_collisionRadius;
}

void ovMechAutoBlasterPrototypeVisual::Update()
{
    utRandomRotator::InitialiseTables(&AutoBlasterVisualState);
    for (int i = 0; i < c_spinnerCount; ++i)
    {
        // One rotator turns both axes, so the sprite spins without shearing. The turn is per call
        // and takes no time step, so calling this more often spins the ball faster.
        const utRandomRotator rotator(i, i, i);
        m_firstAxes[i] = rotator.RotateVector(m_firstAxes[i]);
        m_secondAxes[i] = rotator.RotateVector(m_secondAxes[i]);
    }
}

void ovMechAutoBlasterPrototypeVisual::Render(const mlVector3D& position,
                                              const mlQuaternion& orientation) const
{
    if (m_level == 0)
    {
        // The streak trails the shot: at (10, 0, 0) facing +x it runs back to x = 6.5.
        const mlVector3D forward = orientation.TransformVector(mlVectorX);
        ovSimplePrimitives::DrawCylinderSprite(position, position - forward * c_tracerLength, c_tracerWidth,
                                               c_tracerColour, m_tracerBlock);
        return;
    }
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_spinnerBlock, 1.0f, 0.0f);
    for (int i = 0; i < c_spinnerCount; ++i)
        stream.Add(position, m_firstAxes[i], m_secondAxes[i], c_spinnerSize, c_spinnerColour);
}
