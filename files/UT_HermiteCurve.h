#pragma once
// Named chains of Hermite control points, each with a position, a tangent, an orientation and a field
// of view, evaluated by curve parameter or (normalised form) by distance travelled. Cut-scene scripts
// load them and drive cameras and actors along them. In the files library, not support, because the
// curves read and write themselves through the serialiser.
//
// Serialised form (binary, and text for reading):
//   block "HermiteCurve" (no name)
//     name                string data, new line
//     keyed orientation   bool, new line
//     per control point a block "CurvePoint":
//       "Point" x y z, new line; "Tangent" x y z, new line; "Orientation" w x y z, new line; "FOV" degrees

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class hrSerialiser;

// One control point, owned by its curve.
class utHermiteCurvePoint
{
public:
    mlVector3D m_position = mlVector3DZero;
    mlVector3D m_tangent = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_fov = 90.0f; // degrees
};

// Parameters run from 0 to n - 1 over n control points, segment i from point i to point i + 1; the
// sign of a parameter is dropped and whole parameters wrap, so n - 1 is the start again. A curve of
// fewer than 2 points evaluates to its one point (or zero, the identity and 90 with none).
class utHermiteCurve
{
public:
    static constexpr const char* c_labelHermiteCurve = "HermiteCurve";
    static constexpr const char* c_labelCurvePoint = "CurvePoint";
    static constexpr const char* c_labelPoint = "Point";
    static constexpr const char* c_labelTangent = "Tangent";
    static constexpr const char* c_labelOrientation = "Orientation";
    static constexpr const char* c_labelFOV = "FOV";
    // Samples per unit of parameter: the distance fraction takes five times as many, the debug
    // drawing this many (below 1 counts as 10).
    static int s_segments;
    static spColor s_curveColour;
    static spColor s_tangentColour;

    utHermiteCurve() = default;
    explicit utHermiteCurve(const kswString& name) : m_name(name) {}
    // Deletes every control point.
    virtual ~utHermiteCurve();
    utHermiteCurve(const utHermiteCurve&) = delete;
    utHermiteCurve& operator=(const utHermiteCurve&) = delete;

    // Writes the curve, or reads one and appends its points after those already held. A read point
    // with a value that is not finite makes the stream bad and is dropped, as is a point cut short.
    virtual void Serialise(hrSerialiser& s);
    // Debug lines along the curve (green, lifted 0.05 in z) and of the tangents (red) through the
    // wireframe renderer; nothing for fewer than 2 points.
    virtual void Render();

    kswString GetName() const { return m_name; }

    // Position, orientation and field of view at parameter t.
    mlVector3D CalculatePoint(const float& t) const;
    // Keyed: the control orientations blended by the distance fraction; otherwise facing along the
    // direction of travel.
    mlQuaternion CalculateOrientation(const float& t) const;
    // The two fields of view blended by the distance fraction, so the blend follows the length.
    float CalculateFOV(const float& t) const;
    // CalculatePoint (t + dt) - CalculatePoint (t), t first stepped back by whole dt until t + dt
    // lies below n - 1 (which would be the start again).
    mlVector3D CalculateVelocity(const float& t, float dt) const;
    mlVector3D GetStartPoint() const;
    // The point at n - 1 - 0.001, which stays inside the last segment.
    mlVector3D GetEndPoint() const;
    // The share of the arc length of the segment from a to b that lies before segment parameter u,
    // sampled at 1/150 steps: within [0, 1], 1 at or after the last sample; u clamped to [0, 1] for a
    // segment of no length.
    float CalculateDistanceFraction(const utHermiteCurvePoint* a, const utHermiteCurvePoint* b,
                                    float u) const;

    // Appends a control point (owned by the curve) and returns it.
    utHermiteCurvePoint* AppendPoint(const mlVector3D& position, const mlVector3D& tangent,
                                     const mlQuaternion& orientation = mlQuaternionIdentity,
                                     float fov = 90.0f);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    utHermiteCurvePoint* GetPoint(int index) const { return m_points[static_cast<size_t>(index)]; }

    bool GetKeyedOrientation() const { return m_keyedOrientation != 0; }
    void SetKeyedOrientation(bool keyed) { m_keyedOrientation = keyed ? 1 : 0; }
    void SetDrawTangents(bool draw) { m_drawTangents = draw ? 1 : 0; }
    void SetDrawAsDots(bool dots) { m_drawAsDots = dots ? 1 : 0; }

protected:
    // The segment of parameter t and the fraction along it; false for fewer than 2 points.
    bool Locate(float t, int& segment, float& fraction) const;
    // The cubic Hermite blend of the two control points at f, the tangents as stored.
    static mlVector3D Hermite(const utHermiteCurvePoint& a, const utHermiteCurvePoint& b, float f);

    kswString m_name;
    uint8_t m_drawTangents = 1;
    uint8_t m_drawAsDots = 0;
    uint8_t m_keyedOrientation = 0;
    std::vector<utHermiteCurvePoint*> m_points;
};

// A Hermite curve with arc-length tables: the length of each segment and a polyline of the whole
// curve, so a position can be asked for by distance travelled.
class utHermiteCurveNormalised : public utHermiteCurve
{
public:
    static constexpr unsigned int c_defaultPolylinePieces = 20;

    // The last position request, so that asking again for the same length costs nothing.
    struct PolylineRequestCache
    {
        float m_length = -1.0f;
        unsigned int m_segment = 0;
        mlVector3D m_direction = mlVectorX;
        float m_fraction = 0.0f;
        bool m_filled = false;
    };

    utHermiteCurveNormalised() = default;
    explicit utHermiteCurveNormalised(const kswString& name) : utHermiteCurve(name) {}
    ~utHermiteCurveNormalised() override = default;

    // The base form, then, with at least 2 points, Normalise and CreatePolyline (20).
    void Serialise(hrSerialiser& s) override;

    // Normalise and CreatePolyline (20) for a curve of at least 2 points; nothing otherwise.
    void Initialise();
    // The length of every segment (CalculateSubSegmentLength (i, 1)), their sum and running sums.
    void Normalise();
    // The polyline of pieces + 1 vertices at equal parameter steps, the last at the end point, with
    // its piece lengths and running sums; 0 pieces count as 1. Resets the request cache.
    void CreatePolyline(unsigned int pieces);
    // The length of the curve from parameter segment over the span (capped at the curve's end),
    // summed over samples 0.01 apart that lie below segment + span; 0 when the segment is not on the
    // curve.
    float CalculateSubSegmentLength(unsigned int segment, float span) const;

    float GetPolylinePhysicalLength() const { return m_polylineLength; }
    // The polyline piece holding the length and its end and start lengths: the first piece for
    // lengths at or below 0, the last for lengths at or beyond the total, the lower piece for a
    // length on a joint. 0 with both lengths 0 when there is no polyline.
    unsigned int GetPolylineSegmentAtLength(float length, float& endLength, float& startLength) const;
    // The point at the length along the polyline, straight on past either end; zero without a
    // polyline.
    mlVector3D CalculatePositionOnPolyline(const float& length);

    const std::vector<float>& GetSegmentLengths() const { return m_segmentLengths; }
    float GetSegmentLengthSum() const { return m_segmentLengthSum; }
    const std::vector<float>& GetSegmentRunningSums() const { return m_segmentRunningSums; }
    const std::vector<mlVector3D>& GetPolylineVertices() const { return m_polylineVertices; }
    const std::vector<float>& GetPolylinePieceLengths() const { return m_polylinePieceLengths; }
    const std::vector<float>& GetPolylineRunningSums() const { return m_polylineRunningSums; }
    const PolylineRequestCache& GetRequestCache() const { return m_cache; }

private:
    std::vector<float> m_segmentLengths;
    float m_segmentLengthSum = 0.0f;
    std::vector<float> m_segmentRunningSums;
    std::vector<mlVector3D> m_polylineVertices;
    std::vector<float> m_polylinePieceLengths;
    float m_polylineLength = 0.0f;
    std::vector<float> m_polylineRunningSums;
    PolylineRequestCache m_cache;
};
