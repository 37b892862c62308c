// Every operation of the maths library, fed combinations of edge values, gives no NaN or infinity.

#include "support/ML_Euler.h"
#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"
#include "tests/support/ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{

// Values that break plain float arithmetic: 1e20 squared overflows, 1e-30 squared underflows to 0
// and would make a length zero, the reciprocal of FLT_TRUE_MIN overflows, and FLT_MAX added to
// itself is infinite.
const float c_edges[] = {0.0f,    -0.0f,        1.0f,  -1.0f,  0.5f,    3.0f,    1e-30f,
                         -1e-30f, FLT_TRUE_MIN, 1e20f, -1e20f, FLT_MAX, -FLT_MAX};

// Builds the shared inputs anew for each test. The tests check only that results are finite, not
// that they are right, so a wrong but finite value passes here.
class mlFiniteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Vectors mixing edge components; every third one is also a quaternion's w.
        const int n = static_cast<int>(std::size(c_edges));
        for (int i = 0; i < n; ++i)
        {
            // Every second j keeps the pair loops affordable: 13 * 7 = 91 vectors and as many
            // quaternions.
            for (int j = 0; j < n; j += 2)
            {
                // Spreads the third component over the table without a third loop. For i = 1 and j
                // = 2 it is 11, which gives the vector (-0, 1, FLT_MAX).
                const int k = (i * 5 + j * 3) % n;
                m_vectors.emplace_back(c_edges[i], c_edges[j], c_edges[k]);
                m_quaternions.emplace_back(c_edges[(i + j) % n], c_edges[i], c_edges[j], c_edges[k]);
            }
        }
    }

    template <typename T>
    static bool Finite(const T& v)
    {
        return AllFinite(v);
    }

    // A plain float picks this overload over the template, so the same call works whether an
    // operation returns a scalar or a vector.
    static bool Finite(float x) { return std::isfinite(x); }

    std::vector<mlVector3D> m_vectors;
    std::vector<mlQuaternion> m_quaternions;
};

TEST_F(mlFiniteTest, VectorOperations)
{
    for (const mlVector3D& a : m_vectors)
    {
        mlVector3D n = a;
        // The first vector is all zeros, so normalising must cope with a length of 0 as well as
        // with squares that overflow.
        n.Normalise();
        ASSERT_TRUE(Finite(n)) << a;
        ASSERT_TRUE(Finite(a.Magnitude())) << a;
        mlVector3D safe = a;
        safe.NormaliseSafe();
        ASSERT_TRUE(Finite(safe)) << a;
        for (const mlVector3D& b : m_vectors)
        {
            // Ordinary float addition would give infinity for FLT_MAX + FLT_MAX, so the operators
            // themselves have to keep the result in range.
            ASSERT_TRUE(Finite(a + b) && Finite(a - b) && Finite(a * b.x)) << a << b;
            ASSERT_TRUE(Finite(a * b)) << a << b;
            ASSERT_TRUE(Finite(mlVectorCross(a, b))) << a << b;
            ASSERT_TRUE(Finite(mlDistanceBetween(a, b))) << a << b;
            // The weight is an edge value too, so it lies far outside 0 to 1 in many of the pairs.
            ASSERT_TRUE(Finite(mlInterpolate(b.y, a, b))) << a << b;
        }
    }
}

TEST_F(mlFiniteTest, MatrixOperations)
{
    const size_t count = m_vectors.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Rows come from different offsets, wrapped by the modulo, so that one matrix mixes
        // unrelated vectors. At i = 0 the first row is zero, which makes the matrix singular, and
        // its inverse must still be finite.
        const mlMatrix3x4 a(m_vectors[i], m_vectors[(i + 1) % count], m_vectors[(i + 7) % count],
                            m_vectors[(i + 13) % count]);
        const mlMatrix3x4 b(m_vectors[(i + 3) % count], m_vectors[(i + 5) % count],
                            m_vectors[(i + 11) % count], m_vectors[(i + 2) % count]);
        mlMatrix3x4 product;
        mlMatrixMultiply(product, a, b);
        mlMatrix3x4 inverse;
        mlMatrixInvert(inverse, a);
        mlMatrix4x4 wide(a);
        // The destination is also the left operand, so the multiplication is run in place. The
        // transforms below use this product, not the matrix a.
        mlMatrixMultiply(wide, wide, mlMatrix4x4(b));
        for (int r = 0; r < 4; ++r)
        {
            ASSERT_TRUE(Finite(product[r])) << i;
            ASSERT_TRUE(Finite(inverse[r])) << i;
            ASSERT_TRUE(Finite(wide[r].x) && Finite(wide[r].y) && Finite(wide[r].z) && Finite(wide[r].w))
                << i;
        }
        mlMatrix3x3 rotation;
        // The vectors are passed as they are, neither unit length nor always nonzero.
        mlMatrixUtility::MatrixFromVectorRotation(rotation, m_vectors[i], m_vectors[(i + 4) % count]);
        for (int r = 0; r < 3; ++r)
        {
            ASSERT_TRUE(Finite(rotation[r])) << i;
        }
        for (const mlVector3D& v : m_vectors)
        {
            ASSERT_TRUE(Finite(a.TransformPoint(v)) && Finite(a.TransformVector(v))) << i << v;
            ASSERT_TRUE(Finite(a.TransformPointByTranspose(v)) && Finite(a.TransformVectorByTranspose(v)))
                << i << v;
            // Reuses v.x as the fourth component, so w takes edge values as well.
            const mlVector4D w = wide.TransformVector({v.x, v.y, v.z, v.x});
            ASSERT_TRUE(Finite(w.x) && Finite(w.y) && Finite(w.z) && Finite(w.w)) << i << v;
        }
    }
}

TEST_F(mlFiniteTest, QuaternionAndEulerOperations)
{
    for (const mlQuaternion& p : m_quaternions)
    {
        mlQuaternion n = p;
        n.Normalise();
        ASSERT_TRUE(Finite(n)) << p;
        mlMatrix3x3 m;
        // p is used unnormalised, so m need not be a rotation. The conversion back to a quaternion
        // below therefore also meets matrices that no proper rotation would give.
        m.SetRotation(p);
        ASSERT_TRUE(Finite(m[0]) && Finite(m[1]) && Finite(m[2])) << p;
        ASSERT_TRUE(Finite(mlQuaternionFromRotationMatrix(m))) << p;
        const mlEulerAngles e = mlEulerAnglesFromQuaternion(p);
        ASSERT_TRUE(Finite(e.x) && Finite(e.y) && Finite(e.z)) << p;
        // The angles reach FLT_MAX, far beyond one turn, so range reduction has to hold up there
        // too.
        ASSERT_TRUE(Finite(mlQuaternionFromEulerAngles({p.w, p.x, p.y}))) << p;
        ASSERT_TRUE(Finite(mlQuaternionFromHeadingPitchBank(p.w, p.x, p.y))) << p;
        for (const mlQuaternion& q : m_quaternions)
        {
            ASSERT_TRUE(Finite(p * q)) << p << q;
            ASSERT_TRUE(Finite(mlQuaternionInterpolate(q.x, p, q, 1))) << p << q;
        }
        for (const mlVector3D& v : m_vectors)
        {
            ASSERT_TRUE(Finite(p.TransformVector(v))) << p << v;
            ASSERT_TRUE(Finite(mlQuaternion(v, p.x))) << p << v;
            ASSERT_TRUE(Finite(mlQuaternionFromVectorRotation(v, {p.x, p.y, p.z}))) << p << v;
            // Depends on v alone, which is why the message leaves out p.
            const mlEulerAngles d = mlEulerAnglesFromDirection(v);
            ASSERT_TRUE(Finite(d.x) && Finite(d.y) && Finite(d.z)) << v;
        }
    }
}

TEST_F(mlFiniteTest, TransformOperations)
{
    const size_t count = m_vectors.size();
    for (size_t i = 0; i < m_quaternions.size(); ++i)
    {
        // The scale runs through the edge table as well. It is 0 at i = 0, where the inverse
        // operations have no true answer but must still return finite numbers.
        const mlTransform a(m_quaternions[i], m_vectors[i % count], c_edges[i % std::size(c_edges)]);
        const mlTransform b(m_quaternions[(i * 7 + 3) % m_quaternions.size()], m_vectors[(i + 5) % count],
                            c_edges[(i + 3) % std::size(c_edges)]);
        mlTransform combined;
        mlCombineTransform(combined, a, b);
        mlTransform inverse;
        mlCombineTransformInverse(inverse, a, b);
        for (const mlTransform* t : {&combined, &inverse})
        {
            ASSERT_TRUE(Finite(t->GetRotation()) && Finite(t->GetTranslation()) && Finite(t->GetScale()))
                << i;
        }
        mlTransform fromMatrix;
        // The matrix is brought up to date on demand, even for a const transform, so this call has
        // to come before m_matrix is read directly.
        a.UpdateMatrixIfNecessary();
        fromMatrix.SetMatrix(a.m_matrix);
        ASSERT_TRUE(Finite(fromMatrix.GetRotation()) && Finite(fromMatrix.GetTranslation()) &&
                    Finite(fromMatrix.GetScale()))
            << i;
        // Every third vector is enough to limit the work: 31 of the 91 for each transform.
        for (size_t j = 0; j < count; j += 3)
        {
            const mlVector3D& v = m_vectors[j];
            ASSERT_TRUE(Finite(a.TransformPoint(v)) && Finite(a.TransformVector(v))) << i << v;
            ASSERT_TRUE(Finite(a.TransformPointInverse(v)) && Finite(a.TransformVectorInverse(v))) << i << v;
            mlVector3D out;
            // Runs the array version on a single point, with separate input and output.
            a.TransformPoints(&out, &v, 1);
            ASSERT_TRUE(Finite(out)) << i << v;
        }
    }
}

} // namespace
