#pragma once
// The Dezev's tentacles: a chain of mesh segments laid along two cubic Hermite curves (P0 to P1, P1 to
// P2), able to grow out over time, with a tool at the tip. The Dezev's tentacle takes its curve from
// three skeleton nodes of the body each update and carries a laser: a box that the player's collision
// answers, with a pooled beam when one is free. The segments' cull behaviour keeps them from being
// dropped by screen-size culling.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeBehaviour.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovActorDezev;
class ovDezevCageBeam;
class plxCollisionNode;

// Draws the segments at whatever screen size.
class ovDezevCullBehaviour : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(ovDezevCullBehaviour)

public:
    spSceneNodeBehaviour* Clone() const override { return new ovDezevCullBehaviour; }
    // Saves the screen-space culling ratio and sets 0.
    CullResult PreCull() override;
    // Restores the ratio; the result unchanged.
    CullResult PostCull(CullResult result) override;

private:
    float m_savedRatio = 0.0f;
};

class ovAnimatedTentacle : public spSceneNode
{
    SP_DECLARE_TYPE(ovAnimatedTentacle)

public:
    // The scale of every segment.
    static constexpr float c_segmentScale = 0.05f;

    // count segments (one fewer when odd): the template first, then its clones, all children of the
    // tentacle, shown, each with its own cull behaviour. Fully grown.
    ovAnimatedTentacle(int count, spSceneNode* segmentTemplate);
    // Deletes the segments.
    ~ovAnimatedTentacle() override;

    // Grows, then lays the segments and the tip along the curves.
    void Update() override;

    // The point of the curve from a to b with tangents ta, tb at u in [0, 1].
    static mlVector3D Hermite(const mlVector3D& a, const mlVector3D& ta, const mlVector3D& b, const mlVector3D& tb,
                              float u);

    int32_t GetSegmentCount() const { return m_count; }
    spSceneNode* GetSegment(int index) const { return m_segments[index]; }
    spSceneNode* GetTip() const { return m_tip; }
    // The tool at the tip, not owned; null for none.
    void SetTip(spSceneNode* tip) { m_tip = tip; }
    void SetCurve(const mlVector3D& p0, const mlVector3D& t0, const mlVector3D& p1, const mlVector3D& t1,
                  const mlVector3D& p2, const mlVector3D& t2);
    const mlVector3D& GetPoint(int index) const { return m_points[index]; }
    const mlVector3D& GetTangent(int index) const { return m_tangents[index]; }
    int32_t GetVisibleCount() const { return m_visible; }
    void SetVisibleCount(int32_t count) { m_visible = count; }
    float GetProgress() const { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    void SetGrowthRate(float rate) { m_rate = rate; }
    float GetGrowthRate() const { return m_rate; }
    void SetSmoothGrowth(bool smooth) { m_smooth = smooth; }
    bool IsSmoothGrowth() const { return m_smooth; }
    void SetGrowthRange(float start, float end)
    {
        m_start = start;
        m_end = end;
    }
    // Fully grown at once.
    void Grow()
    {
        m_progress = 1.0f;
        m_visible = m_count;
    }

private:
    int32_t m_count;
    spSceneNode** m_segments;
    spSceneNode* m_tip = nullptr;
    mlVector3D m_points[3];
    mlVector3D m_tangents[3];
    int32_t m_visible;
    bool m_smooth = false;
    float m_progress = 1.0f;
    float m_rate = 1.0f;
    float m_start = 1.0f;
    float m_end = 1.0f;
};

class ovDezevTentacle : public ovAnimatedTentacle
{
    SP_DECLARE_TYPE(ovDezevTentacle)

public:
    // Tangent length at the wrist, times the base's.
    static constexpr float wristVelocityScale = 3.0f;
    // The laser's box in the laser node's space.
    static const mlVector3D c_laserMin;
    static const mlVector3D c_laserMax;

    // The curve from node A through node B to the wrist node W (skeleton nodes of the actor); the
    // laser node under W with its box, the laser off.
    ovDezevTentacle(ovActorDezev* actor, int count, spSceneNode* segmentTemplate, spSceneNode* a, spSceneNode* b,
                    spSceneNode* w);
    // The laser node with its box; a beam still held is ended.
    ~ovDezevTentacle() override;

    // The curve from the three nodes, then the base update; under execution key 80, skipped while the
    // key is off.
    void Update() override;
    // Off, or on with a fresh beam from the pool (none when the pool is empty: the box alone).
    void EnableLaser(bool on);

    bool IsLaserOn() const { return m_laserOn; }
    ovDezevCageBeam* GetBeam() const { return m_beam; }
    spSceneNode* GetLaserNode() const { return m_laserNode; }
    plxCollisionNode* GetLaserBox() const { return m_laserBox; }

private:
    void UpdateCurve();

    ovActorDezev* m_actor;
    spSceneNode* m_a;
    spSceneNode* m_b;
    spSceneNode* m_w;
    spSceneNode* m_laserNode;
    ovDezevCageBeam* m_beam = nullptr;
    plxCollisionNode* m_laserBox;
    bool m_laserOn = false;
};
