#pragma once
// Cubic Hermite segments between two points with tangents, with a fast arc-length walk over a table
// of powers of t. Lightning, ribbons, slime strands and curved projectiles are built from them.

#include "support/ML_Matrix.h"

class utHermiteBase
{
public:
    // A position and a tangent; evaluation returns position and velocity in the same record.
    struct Point
    {
        mlVector3D position;
        mlVector3D tangent;
    };

    virtual ~utHermiteBase() = default;
    // Position and velocity at t (0 at the start, 1 at the end).
    virtual Point operator()(float t) const = 0;
    // The position at t, taken from the call operator.
    virtual mlVector3D PositionAtTime(float t) const { return (*this)(t).position; }
    // Arc length by n straight pieces through PositionAtTime; 0 for n below 1.
    virtual float Distance(int n) const;
};

class utHermiteCurveSegment : public utHermiteBase
{
public:
    // The identity coefficients.
    utHermiteCurveSegment();
    // From p0 to p1, each with its tangent. The coefficient rows are (2 P0 - 2 P1 + T0 + T1, 0),
    // (-3 P0 + 3 P1 - 2 T0 - T1, 0), (T0, 0), (P0, 1).
    utHermiteCurveSegment(const Point& p0, const Point& p1);

    // (t³, t², t, 1) × M and (3t², 2t, 1, 0) × M.
    Point operator()(float t) const override;
    mlVector3D PositionAtTime(float t) const override;
    // Arc length by n straight pieces through the walk's table: n of 0 to 38 (0 gives 0), anything
    // else fatal. A call made while another walk runs takes the slower base-class path.
    float Distance(int n) const override;

    const mlMatrix4x4& GetCoefficients() const { return m_coefficients; }

private:
    mlMatrix4x4 m_coefficients;
};

// Steps along one row of the power table: row r holds (t³, t², t, 1) for t = c / (r - 1), c = 0 to 39.
class utHermiteCurveSegmentWalk
{
public:
    static constexpr int c_tableSize = 40;

    // A walk of `row` points over that row from its first entry; the table is built if it was not. A
    // row outside 1 to 39 is fatal.
    utHermiteCurveSegmentWalk(const mlMatrix4x4& coefficients, int row);

    // The position at the walk's next entry, then advances; the last entry repeats at the row's end.
    mlVector3D StepForward();

    // Builds the table once.
    static void BuildInputVectors();

    static bool s_nestingCheck;
    static bool s_inputVectorsBuilt;
    alignas(16) static mlVector4D s_inputVectors[c_tableSize][c_tableSize];

private:
    const mlMatrix4x4* m_coefficients;
    const mlVector4D* m_next;
    const mlVector4D* m_last;
};

// The same walk a second time, over the same table, with a nesting flag of its own: one walk of each
// kind may run at once (a curve and its previous shape stepped side by side).
class utHermiteCurveSegmentWalk2
{
public:
    // A walk of `row` points; a row outside 1 to 39 is fatal.
    utHermiteCurveSegmentWalk2(const mlMatrix4x4& coefficients, int row);

    // The position at the walk's next entry, then advances; the last entry repeats at the row's end.
    mlVector3D StepForward();

    static bool s_nestingCheck;

private:
    const mlMatrix4x4* m_coefficients;
    const mlVector4D* m_next;
    const mlVector4D* m_last;
};
