#pragma once
// A scene node ("SplineNode" in scene files) carrying a closed path of control points, drawn as a
// green line; optimising fits the node's sphere to the points, validation reports points outside it.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"

class spxSplinePath
{
public:
    enum InterpolationMode : int
    {
        InterpolationMode_Linear = 0,
        InterpolationMode_Cubic = 1,
    };

    // Most control points a stored path may hold.
    static constexpr int c_maxStoredPointCount = 65536;

    spxSplinePath() = default;
    ~spxSplinePath() { delete[] m_points; }
    spxSplinePath(const spxSplinePath&) = delete;
    spxSplinePath& operator=(const spxSplinePath&) = delete;

    // count points, copied (none for count <= 0).
    void SetPoints(const mlVector3D* points, int count);

    // Point i and i + 1 (modulo the count) mixed by t's fraction; negative t wraps into the path.
    // An empty path answers (0, 0, 0).
    mlVector3D GetPositionLinear(float t) const;
    // The closed uniform cubic B-spline over points i to i + 3.
    mlVector3D GetPositionCubic(float t) const;
    // By the interpolation mode; (0, 0, 0) for another mode.
    mlVector3D GetPosition(float t) const;

    int m_pointCount = 0;
    mlVector3D* m_points = nullptr;
    int m_interpolationMode = InterpolationMode_Cubic;

private:
    // The point index of t's integer part (wrapped) and t's fraction; false for an empty path or a
    // t that is not finite.
    bool Locate(float t, int& index, float& fraction) const;
    const mlVector3D& Point(int index) const { return m_points[index % m_pointCount]; }
};

class spxSplineNode : public spSceneNode
{
    SP_DECLARE_TYPE(spxSplineNode)

public:
    // A node without a path.
    spxSplineNode() = default;
    ~spxSplineNode() override;

    // The in-game start calls it; there is nothing to prepare.
    static void Startup() {}

    spxSplinePath* GetPath() const { return m_path; }
    // Replaces the path (owned from now on) and marks the node as drawing itself.
    void SetPath(spxSplinePath* path);

    // The path as a cubic green line strip of 100 vertices per segment; fewer than 4 points draw
    // nothing. Leaves the path cubic.
    void Render() override;
    // Each control point through the transform, then the node's.
    void TransformCoordinates(const mlTransform& transform) override;
    // Fits the node sphere to the control points when the pass wants the node volume.
    void Optimise(spSceneOptimiserInfo& info) override;
    // Reports control points outside the node sphere when vertex checks are asked for.
    void Validate(spSceneValidationInfo& info) override;
    // The path ("InterpolationMode", "pointCount: ", a "pointArray" block), then the node's record.
    // A point count out of range makes the stream bad; a block with fewer points than its count
    // keeps the points it has.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;

private:
    spxSplinePath* m_path = nullptr;
};
