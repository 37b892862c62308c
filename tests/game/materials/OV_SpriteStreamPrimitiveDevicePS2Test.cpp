/*
 * Checks the streams that collect sprites, quads and bands and pass them to the console device. A
 * stream opens in its constructor and finishes in its destructor, so the tests put it in an inner
 * block and read the results after it. The native streams are checked through the device's
 * recorder, the generic quad stream through its list of primitives. Streams that face the camera
 * need BeginRender first, the plain ones do not. The expected corners are in strip order: both
 * axes negative, u positive, v positive, both positive.
 */
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_GenericQuadStream.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "support/ML_Scalar.h"

namespace
{

// The five aliases below stand for this one class, so each stream's tests get a suite name of
// their own without a fixture of their own.
class ovSpriteStreamTest : public ovTest::PrimitiveFixture
{
protected:
    const ovTest::NativeRecorder& Recorder() const { return m_device->m_recorder; }
};

using ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorldTest = ovSpriteStreamTest;
using ovPrimitiveDevicePS2_QuadStreamTest = ovSpriteStreamTest;
using ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorldTest = ovSpriteStreamTest;
using ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorldTest = ovSpriteStreamTest;
using ovGeneric_QuadStreamVertexFunctionTest = ovSpriteStreamTest;

// Makes matrices that can be told apart by their numbers: Matrix(2) has 2 on the diagonal and the
// translation (12, 22, 32), Matrix(5) has 5 and (15, 25, 35). A mixture of the two is recognised
// by its parts.
mlMatrix4x4 Matrix(float base)
{
    return mlMatrix4x4({base, 1, 0, 0}, {0, base, 1, 0}, {1, 0, base, 0},
                       {base + 10, base + 20, base + 30, 1});
}

} // namespace

TEST_F(ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorldTest, SpritesGoInOneSetWithTheirNativeColours)
{
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream;
        for (int i = 0; i < 25; ++i)
            stream.AddNativeColor({static_cast<float>(i), 1.0f, 2.0f}, 0.5f, 0x7F102040u, 0xDEADBEEFu);
    }
    // One start and one end for 25 sprites: adding a sprite does not open a set of its own.
    EXPECT_EQ(Take(), (std::vector<std::string>{"GetPrimitiveRenderer", "StartSpriteSet", "EndSpriteSet"}));
    ASSERT_EQ(Recorder().m_sprites.size(), 25u);
    EXPECT_EQ(Recorder().m_sprites[24].x, 24.0f);
    // The recorded colour is the third argument as given, without conversion; the last argument
    // must not take its place.
    EXPECT_EQ(Recorder().m_sprites[24].nativeColour, 0x7F102040u);
    EXPECT_EQ(Recorder().m_sprites[24].u, 0.5f);
    // Each byte is halved and the first and third colour bytes change places: 0x80, 0x40, 0x20
    // become 0x40, 0x20, 0x10 and are stored as 10 20 40, with alpha 0xFF as 0x7F.
    EXPECT_EQ(ovNativeColour(0xFF804020u), 0x7F102040u);
}

// Only one stream may be open at a time. The oriented stream meets the quad stream's check, so the
// two exclude each other although their types differ. The blocks run in child processes, so no
// stream stays open in the test itself.
TEST_F(ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorldTest, OpeningASecondStreamIsFatal)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld first;
            ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld second;
        },
        "a sprite stream is already open");
    // Needed for the oriented stream: without a rendering info it would stop with a different
    // message than the one expected.
    BeginRender();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovPrimitiveDevicePS2_QuadStream first;
            ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld second;
        },
        "a quad stream is already open");
}

TEST_F(ovPrimitiveDevicePS2_QuadStreamTest, EachQuadIsAStripInOrderDrawnAlongTheWorldAxesAtTheModel)
{
    m_device->SetTransform(spRenderTransform_WorldToCamera, Matrix(2.0f));
    m_device->SetTransform(spRenderTransform_ModelToCamera, Matrix(5.0f));
    Take();
    {
        ovPrimitiveDevicePS2_QuadStream stream;
        mlMatrix4x4 during;
        m_device->GetTransform(spRenderTransform_ModelToCamera, &during);
        // While the stream is open, the axes come from the world-to-camera matrix (2) and the
        // position from the model-to-camera matrix (5). Quads are thus laid out along the world's
        // axes but stay at the model's place.
        EXPECT_EQ(during[0].x, 2.0f);
        EXPECT_EQ(during[2].z, 2.0f);
        EXPECT_EQ(during[3].x, 15.0f);
        EXPECT_EQ(during[3].z, 35.0f);
        const mlVector2D uv[4] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
        // The two vectors are half-axes added to and taken from the centre: (1, 2, 3) with (1, 0,
        // 0) and (0, 2, 0) spans x from 0 to 2 and y from 0 to 4. The texture coordinates follow
        // the same corner order.
        stream.AddNativeColor({1, 2, 3}, {1, 0, 0}, {0, 2, 0}, uv, 0x40404040u);
        stream.AddNativeColor({0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                              ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray, 0x01020304u);
    }
    mlMatrix4x4 after;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &after);
    // Closing the stream puts the model's own matrix back, axes included.
    EXPECT_EQ(after[0].x, 5.0f);
    EXPECT_EQ(after[3].x, 15.0f);
    ASSERT_EQ(Recorder().m_strips.size(), 2u);
    ovTest::ExpectCorners(
        Recorder().m_strips[0],
        {{0, 0, 3, 0.1f, 0.2f}, {2, 0, 3, 0.3f, 0.4f}, {0, 4, 3, 0.5f, 0.6f}, {2, 4, 3, 0.7f, 0.8f}});
    EXPECT_EQ(Recorder().m_strips[0][3].nativeColour, 0x40404040u);
    ovTest::ExpectCorners(Recorder().m_strips[1],
                          {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {-1, 1, 0, 0, 1}, {1, 1, 0, 1, 1}});

    // World positions keep the transform.
    Take();
    {
        // The second argument declares the positions to be in world space, so the stream has no
        // matrix to replace or restore.
        ovPrimitiveDevicePS2_QuadStream stream(nullptr, true);
    }
    for (const std::string& line : Take())
        EXPECT_EQ(line.find("SetTransform"), std::string::npos) << line;
}

TEST_F(ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorldTest, SquaresFaceTheCameraAndTurnWithTheAngle)
{
    // The camera's axes come from the current rendering info, so this must precede the stream's
    // constructor.
    BeginRender();
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream;
        stream.Add({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0f, 0xFF804020u);
        stream.AddRotated({0, 0, 0}, 2.0f, 0.0f, 0xFFFFFFFFu);
        // A full turn must land on the same corners as angle 0.
        stream.AddRotated({0, 0, 0}, 2.0f, 2.0f * c_mlPi, 0xFFFFFFFFu);
        stream.AddRotated({0, 0, 0}, 2.0f, 0.5f * c_mlPi, 0xFFFFFFFFu);
        // This overload is also given a vector, here along the line of sight, so at angle 0 the
        // square again faces the camera. Size 1 puts its corners at -1 and 1.
        stream.AddRotated({0, 0, 0}, 1.0f, {1, 0, 0}, 0.0f, 0xFFFFFFFFu);
    }
    const auto& strips = Recorder().m_strips;
    ASSERT_EQ(strips.size(), 5u);
    const std::vector<ovTest::Corner> facing = {
        {0, -2, -2, 0, 0}, {0, 2, -2, 1, 0}, {0, -2, 2, 0, 1}, {0, 2, 2, 1, 1}};
    ovTest::ExpectCorners(strips[0], facing);
    // Add takes an ordinary colour and converts it, unlike AddNativeColor, which passes its value
    // through.
    EXPECT_EQ(strips[0][0].nativeColour, 0x7F102040u);
    ovTest::ExpectCorners(strips[1], facing);
    ovTest::ExpectCorners(strips[2], facing);
    // A quarter turn: u runs up, v to the right.
    ovTest::ExpectCorners(strips[3],
                          {{0, 2, -2, 0, 0}, {0, 2, 2, 1, 0}, {0, -2, -2, 0, 1}, {0, -2, 2, 1, 1}});
    ovTest::ExpectCorners(strips[4],
                          {{0, -1, -1, 0, 0}, {0, 1, -1, 1, 0}, {0, -1, 1, 0, 1}, {0, 1, 1, 1, 1}});
}

TEST_F(ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorldTest, BandsTurnToTheCameraInEitherOrientation)
{
    BeginRender();
    {
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream;
        // Pointing at the camera: half-width along up.
        stream.Add({0, 0, 0}, {1, 0, 0}, 0.5f, 4.0f, 0xFFFFFFFFu);
        // Along y, seen from -x: the side is z.
        stream.Add({0, 0, 0}, {0, 2, 0}, 1.0f, 3.0f, 0xFFFFFFFFu);
        // From here u runs across the band and v along it, from 1 at the start to 0 at the end.
        // The setting belongs to the stream and lasts for the bands added later.
        stream.SetSpriteOrientation(
            ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld::SpriteOrientation_VAlongBand);
        stream.Add({0, 0, 0}, {0, 1, 0}, 1.0f, 1.0f, 0xFFFFFFFFu);
        // The value 5 names no orientation and is ignored, so the next band is still textured the
        // way set above.
        stream.SetSpriteOrientation(
            static_cast<ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld::SpriteOrientation>(5));
        stream.Add({0, 0, 0}, {0, 0, 0}, 1.0f, 1.0f, 0xFF804020u);
    }
    const auto& strips = Recorder().m_strips;
    ASSERT_EQ(strips.size(), 4u);
    ovTest::ExpectCorners(strips[0],
                          {{0, 0, -0.5f, 0, 0}, {0, 0, 0.5f, 0, 1}, {4, 0, -0.5f, 1, 0}, {4, 0, 0.5f, 1, 1}});
    // The direction is not normalised, the length multiplies it: (0, 2, 0) times 3 ends the band
    // at y = 6.
    ovTest::ExpectCorners(strips[1], {{0, 0, -1, 0, 0}, {0, 0, 1, 0, 1}, {0, 6, -1, 1, 0}, {0, 6, 1, 1, 1}});
    ovTest::ExpectCorners(strips[2], {{0, 0, -1, 0, 1}, {0, 0, 1, 1, 1}, {0, 1, -1, 0, 0}, {0, 1, 1, 1, 0}});
    // No direction: a band of no length; the orientation stayed 1.
    ovTest::ExpectCorners(strips[3], {{0, 0, -1, 0, 1}, {0, 0, 1, 1, 1}, {0, 0, -1, 0, 0}, {0, 0, 1, 1, 0}});
    EXPECT_EQ(strips[3][0].nativeColour, 0x7F102040u);
}

// BeginRender is left out on purpose. Both streams must stop in their constructors, before a
// sprite is added.
TEST_F(ovSpriteStreamTest, CameraStreamsNeedARenderingInfo)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream;
        },
        "no instance of ovRenderingInfo currently available");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream;
        },
        "no instance of ovRenderingInfo currently available");
}

namespace
{

// Receives the four vertices of one quad after they are laid out. Writing the particle's m_user as
// colour and the corner's number as u leaves marks that show which particle and which corner a
// recorded vertex came from.
void Colour(spPrimitiveVertex* vertices, const spxParticleEmitterBase&,
            const spxParticleEmitterBase::ParticleBase& p)
{
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].colour = p.m_user;
        vertices[i].u = static_cast<float>(i);
    }
}

} // namespace

// A batch holds 120 quads, 480 vertices. It is drawn when the next quad finds it full, not when
// the last place is taken, and the destructor draws whatever remains.
TEST_F(ovGeneric_QuadStreamVertexFunctionTest, The121stQuadFlushesTheFirst120AsAQuadList)
{
    spxParticleEmitterBase emitter(1, false);
    spxParticleEmitterBase::ParticleBase particle = {};
    m_device->SetTransform(spRenderTransform_WorldToCamera, Matrix(2.0f));
    m_device->SetTransform(spRenderTransform_ModelToCamera, Matrix(5.0f));
    {
        ovGeneric_QuadStreamVertexFunction stream;
        for (int i = 0; i < 121; ++i)
        {
            particle.m_user = static_cast<uint32_t>(i);
            stream.Add({static_cast<float>(i), 0, 0}, {1, 0, 0}, {0, 1, 0}, particle, emitter, Colour);
            // After the 120th quad the batch is full but must still be waiting.
            if (i == 119)
            {
                EXPECT_TRUE(m_device->m_primitives.empty());
            }
        }
        // Checked inside the block, before the destructor draws the rest: the first batch is out
        // and the four vertices held are those of quad 121.
        ASSERT_EQ(m_device->m_primitives.size(), 1u);
        EXPECT_EQ(ovGeneric_QuadStream::GetVertexCount(), 4);
    }
    const auto& drawn = m_device->m_primitives;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].type, spRenderPrimitive_QuadList);
    ASSERT_EQ(drawn[0].vertices.size(), 480u);
    ASSERT_EQ(drawn[1].vertices.size(), 4u);
    EXPECT_EQ(drawn[1].vertices[0].colour, 120u);
    // Strip order, coloured by the function.
    const float expected[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        // Vertices 4 to 7 are the second quad, centred on x = 1, so its corners lie at x = 0 and
        // 2. Their order is still that of a strip although the batch is a quad list.
        EXPECT_EQ(drawn[0].vertices[4 + i].x, 1.0f + expected[i][0]) << i;
        EXPECT_EQ(drawn[0].vertices[4 + i].y, expected[i][1]) << i;
        EXPECT_EQ(drawn[0].vertices[4 + i].colour, 1u);
        EXPECT_EQ(drawn[0].vertices[4 + i].u, static_cast<float>(i));
    }
    // The transform is turned for each draw and put back.
    mlMatrix4x4 after;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &after);
    EXPECT_EQ(after[0].x, 5.0f);
    int sets = 0;
    for (const std::string& line : Take())
        sets += line == "SetTransform 5" ? 1 : 0;
    // One call is the test's own from the start, since the log was not emptied after it. The other
    // four are two draws that each set the matrix and put it back.
    EXPECT_EQ(sets, 1 + 4);
    // An empty stream draws nothing.
    {
        ovGeneric_QuadStreamVertexFunction stream;
    }
    EXPECT_EQ(drawn.size(), 2u);
}
