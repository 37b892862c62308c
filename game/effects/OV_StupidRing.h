#pragma once
// A flat glowing annulus of eight segments in a random plane that grows, turns half a turn and fades
// out in one second; scattered over bodies by the teleport-in. Pooled in the scheduled-object archive,
// whose class hooks apply the class block before the pool's rings draw and give depth write back
// after.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class mlTransform;
class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

class ovStupidRing : public ovScheduledObject
{
public:
    static constexpr int c_segments = 8;
    static constexpr int c_vertexCount = 2 * (c_segments + 1);
    static constexpr float c_lifetime = 1.0f;

    // Fills the class's angle tables on first use.
    ovStupidRing();
    ~ovStupidRing() override = default;

    // One idle ring; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();
    // The pool's class hooks: the class block applied; depth write given back to the regulations.
    static void PreClassRender();
    static void PostClassRender();

    // The archive's block for the class: texture "atom", additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    // Starts one ring at the position, in the plane of a random axis, of size 0.75 + 2.25 r².
    void Begin(const mlVector3D& position);
    // Starts rings at one in ten of the mesh nodes of the tree under the node, whose world transform is
    // given; below the depth limit only (0 or less: the whole tree). A full pool skips the rest silently.
    static void OccurOnTree(spSceneNode& node, const mlTransform& world, int depthLimit);

    // Ages by the game's step; ends past one second.
    void Update() override;
    // One strip of 18 vertices: the outer rim blue at alpha 75 (1 - t²) of radius 0.3 + size √t, the
    // inner rim at 0.6 of it, pale at alpha 25 (1 - t²), turned by π t.
    void Render() override;

    float GetAge() const { return m_age; }
    float GetSize() const { return m_size; }
    const mlVector3D& GetCentre() const { return m_centre; }
    const mlVector3D& GetAxisA() const { return m_axisA; }
    const mlVector3D& GetAxisB() const { return m_axisB; }

private:
    float m_age = 0.0f;
    float m_size = 0.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisA{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisB{0.0f, 0.0f, 0.0f};
};
