// Sprites on the recording device: the quad's corners, colour and texture coordinates for each kind,
// the cases drawn as nothing, bounding radii, clones and stored forms.

#include "tests/render/extras/effects/SP_EffectTestFixture.h"
#include "tests/render/scene/SP_SceneFileBytes.h"

#include "render/extras/effects/SP_Sprite.h"

#include "render/scene/SP_SceneSerialise.h"

#include <cmath>
#include <memory>

namespace
{

// The camera at the origin looking along +x, +y to the side and +z up.
const mlMatrix3x4 c_camera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1),
                           mlVector3D(0, 0, 0));

// Turns the device's growing record of quads into one answer per draw. A test renders once and
// then calls TakeQuad; if it skipped a call, the next one would find two new quads and fail.
class spxSpriteTest : public spTest::EffectFixture
{
protected:
    // The one quad drawn since the last call, or an empty list when nothing was drawn.
    std::vector<spPrimitiveVertex> TakeQuad()
    {
        // A reference to the device's own record, which is not cleared here; only the part beyond
        // m_seen counts as new.
        const auto& lists = m_device.GetQuadLists();
        std::vector<spPrimitiveVertex> quad;
        if (lists.size() > m_seen)
        {
            // A non-fatal check: when more than one quad was drawn the test is marked as failed,
            // but the last quad is still returned.
            EXPECT_EQ(lists.size(), m_seen + 1);
            quad = lists.back();
            EXPECT_EQ(quad.size(), 4u);
        }
        // Updated after the comparison above and also when nothing was drawn, so that an old quad
        // cannot be returned as the result of a later Render.
        m_seen = lists.size();
        return quad;
    }
    static void ExpectCorner(const spPrimitiveVertex& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-5f);
    }

    // Number of quad lists already taken. It starts at 0 with each test's new fixture object.
    size_t m_seen = 0;
};

TEST_F(spxSpriteTest, ASpriteFacesTheCameraAndTheDepthBiasMovesItTowardsTheCamera)
{
    spxSprite sprite;
    sprite.SetPosition(mlVector3D(10, 0, 0));
    // Channels are packed as alpha, red, green, blue, with fractions cut off: green 0.5 * 255 =
    // 127.5 becomes 7F, which gives FFFF7F00.
    sprite.SetColor(spColor(1.0f, 0.5f, 0.0f, 1.0f));
    sprite.Render(c_camera);
    auto quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    // Corners P - a - b, then + 2a, + 2b, - 2a: a strip over the square.
    ExpectCorner(quad[0], 10, -1, -1);
    // The sprite's radius is left at its default of 1, so the square reaches 1 unit to each side
    // of the centre in y and z.
    ExpectCorner(quad[1], 10, 1, -1);
    ExpectCorner(quad[2], 10, -1, 1);
    ExpectCorner(quad[3], 10, 1, 1);
    for (const spPrimitiveVertex& v : quad)
        EXPECT_EQ(v.colour, 0xFFFF7F00u);
    // The default mapping.
    EXPECT_EQ(quad[0].u, 1.0f);
    EXPECT_EQ(quad[0].v, 1.0f);
    // Texture coordinates run against the corner order: the first corner has (1, 1) and the last,
    // diagonally opposite, has (0, 0).
    EXPECT_EQ(quad[3].u, 0.0f);
    EXPECT_EQ(quad[3].v, 0.0f);

    // The bias is a distance along the line to the camera: from x = 10 towards the origin by 0.5
    // gives 9.5 for all four corners.
    sprite.SetDepthBias(0.5f);
    sprite.Render(c_camera);
    quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    for (const spPrimitiveVertex& v : quad)
        EXPECT_NEAR(v.x, 9.5f, 1e-5f);

    // The camera on the sprite's position with a bias: nothing.
    sprite.SetPosition(mlVector3D(0, 0, 0));
    // The sprite and the camera coincide, so the line along which the bias would move the sprite
    // has no direction.
    sprite.Render(c_camera);
    EXPECT_TRUE(TakeQuad().empty());
    // Without a bias the sprite is drawn there.
    sprite.SetDepthBias(0.0f);
    sprite.Render(c_camera);
    EXPECT_EQ(TakeQuad().size(), 4u);
}

TEST_F(spxSpriteTest, TheTextureMappingsFillTheFourCorners)
{
    spxSprite sprite;
    sprite.SetPosition(mlVector3D(10, 0, 0));
    // The two arguments are opposite corners of a texture rectangle. The first drawn corner takes
    // the second argument, (0.5, 0.75), the last takes the first, (0.25, 0.5), and the middle two
    // mix them.
    sprite.FrameTexture(mlVector2D(0.25f, 0.5f), mlVector2D(0.5f, 0.75f));
    EXPECT_EQ(sprite.GetTextureUVFunctionCode(), 2);
    sprite.Render(c_camera);
    auto quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    const float framed[4][2] = {{0.5f, 0.75f}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.25f, 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad[static_cast<size_t>(i)].u, framed[i][0]) << i;
        EXPECT_EQ(quad[static_cast<size_t>(i)].v, framed[i][1]) << i;
    }

    // Replaces the framing on the same sprite, so the function code goes from 2 to 1.
    sprite.SpinTexture(mlVector2D(0.5f, 0.0f));
    EXPECT_EQ(sprite.GetTextureUVFunctionCode(), 1);
    sprite.Render(c_camera);
    quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    // The vector (0.5, 0) is applied about the texture's middle (0.5, 0.5): corner 2 is the middle
    // plus the vector, corner 1 the middle minus it, and corners 0 and 3 use the vector turned by
    // a quarter. The texture is therefore sampled as a diamond.
    const float spun[4][2] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad[static_cast<size_t>(i)].u, spun[i][0]) << i;
        EXPECT_EQ(quad[static_cast<size_t>(i)].v, spun[i][1]) << i;
    }
}

TEST_F(spxSpriteTest, ACylinderTurnsAboutItsAxisAndIsNotDrawnAlongIt)
{
    spxSpriteCylinder cylinder;
    cylinder.SetPosition(mlVector3D(10, 0, 0));
    cylinder.SetRadius(0.5f);
    // The axis length matters: it is half the cylinder's length, so 3 makes the quad run from z =
    // -3 to z = 3. The radius sets only the width.
    cylinder.SetAxis(mlVector3D(0, 0, 3));
    cylinder.Render(c_camera);
    auto quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    // Side = axis x (P - T) scaled to the radius: (0, 0.5, 0); the long side is the axis.
    ExpectCorner(quad[0], 10, -0.5f, -3);
    ExpectCorner(quad[1], 10, 0.5f, -3);
    ExpectCorner(quad[3], 10, 0.5f, 3);

    // Seen exactly along the axis.
    cylinder.SetPosition(mlVector3D(0, 0, 10));
    // The axis and the line from the camera are now parallel. Their cross product is zero, so
    // there is no side direction to scale to the radius.
    cylinder.Render(c_camera);
    EXPECT_TRUE(TakeQuad().empty());
}

TEST_F(spxSpriteTest, AnEllipseOfUnitAxesIsACameraFacingSquareOfItsScale)
{
    spxSpriteEllipse ellipse;
    ellipse.SetPosition(mlVector3D(10, 0, 0));
    ellipse.SetAxes(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1));
    ellipse.SetScale(mlVector3D(2, 2, 2));
    ellipse.Render(c_camera);
    auto quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    // The corner order is not checked for this shape, only its extent. The start values lie far
    // outside the quad, so the first corner replaces all of them.
    float minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const spPrimitiveVertex& v : quad)
    {
        EXPECT_NEAR(v.x, 10.0f, 1e-5f);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
    }
    // The scale acts as a half size here: 2 on each unit axis gives a square from -2 to 2.
    EXPECT_NEAR(minY, -2.0f, 1e-5f);
    EXPECT_NEAR(maxY, 2.0f, 1e-5f);
    EXPECT_NEAR(minZ, -2.0f, 1e-5f);
    EXPECT_NEAR(maxZ, 2.0f, 1e-5f);

    // A stretched axis stretches the outline across the view.
    ellipse.SetScale(mlVector3D(2, 4, 1));
    ellipse.Render(c_camera);
    quad = TakeQuad();
    ASSERT_EQ(quad.size(), 4u);
    // Corners 0 and 3 are diagonally opposite, so their differences are the full width and height:
    // 2 * 4 = 8 along y and 2 * 1 = 2 along z. The x scale lies along the view and does not show.
    // fabs leaves open which corner comes first.
    EXPECT_NEAR(std::fabs(quad[3].y - quad[0].y), 8.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(quad[3].z - quad[0].z), 2.0f, 1e-4f);

    // On the camera's Z line through the camera the outline's directions have no length: nothing.
    ellipse.SetPosition(mlVector3D(0, 0, 10));
    ellipse.Render(c_camera);
    EXPECT_TRUE(TakeQuad().empty());
    ellipse.SetPosition(mlVector3D(0, 0, 0));
    ellipse.Render(c_camera);
    EXPECT_TRUE(TakeQuad().empty());
}

// The volumes are read straight after the setters, with no update call in between, so a changed
// radius, axis or scale has to show in the sphere by itself.
TEST_F(spxSpriteTest, BoundingRadiiOfEachKind)
{
    spxSprite sprite;
    sprite.SetRadius(2.0f);
    spxSpriteCylinder cylinder;
    cylinder.SetRadius(2.0f);
    cylinder.SetAxis(mlVector3D(0, 3, 4));
    spxSpriteEllipse ellipse;
    ellipse.SetScale(mlVector3D(2, 3, 6));
    const struct
    {
        const spxEffectBase* effect;
        // Sprite: radius 2 times 1.415 is 2.83; the exact half diagonal 2.828427 would miss the
        // tolerance. Cylinder: twice the squared radius, 8, plus the squared axis length 9 + 16 =
        // 25, under one root. Ellipse: the length of its scale, sqrt(4 + 9 + 36) = 7.
        float radius;
    } cases[] = {{&sprite, 2.83f}, {&cylinder, std::sqrt(8.0f + 25.0f)}, {&ellipse, 7.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.effect->GetBoundingVolume().GetSphereRadius(), c.radius, 1e-5f)
            << c.effect->GetEffectType();
}

TEST_F(spxSpriteTest, ClonesOfCylindersAndEllipsesKeepTheirOwnMapping)
{
    spxSprite sprite;
    sprite.SetDepthBias(0.25f);
    sprite.FrameTexture(mlVector2D(0, 0), mlVector2D(0.5f, 0.5f));
    spxSprite spriteCopy;
    sprite.CloneData(spriteCopy);
    EXPECT_EQ(spriteCopy.GetDepthBias(), 0.25f);
    // For a plain sprite both the bias and the mapping reach the copy.
    EXPECT_EQ(spriteCopy.GetTextureUVFunctionCode(), 2);

    spxSpriteCylinder cylinder;
    cylinder.SetDepthBias(0.25f);
    cylinder.SetAxis(mlVector3D(1, 2, 3));
    spxSpriteCylinder cylinderCopy;
    cylinder.CloneData(cylinderCopy);
    EXPECT_EQ(cylinderCopy.GetAxis().z, 3.0f);
    // The copy receives the axis but keeps its own bias of 0 instead of the source's 0.25, unlike
    // the plain sprite above.
    EXPECT_EQ(cylinderCopy.GetDepthBias(), 0.0f);

    // The cylinder's axis turns with its coordinates; the ellipse's axes stay.
    mlTransform turn;
    // This rotation carries +z onto +x, so a turned axis (0, 0, 2) ends up near (2, 0, 0).
    turn.SetRotation(mlQuaternionFromVectorRotation(mlVector3D(0, 0, 1), mlVector3D(1, 0, 0)));
    cylinder.SetAxis(mlVector3D(0, 0, 2));
    cylinder.TransformCoordinates(turn);
    EXPECT_NEAR(cylinder.GetAxis().x, 2.0f, 1e-2f);
    spxSpriteEllipse ellipse;
    ellipse.TransformCoordinates(turn);
    // A new ellipse has its W axis along +z. Had it been turned, its z would be close to 0 instead
    // of exactly 1.
    EXPECT_EQ(ellipse.GetWAxis().z, 1.0f);
}

TEST_F(spxSpriteTest, EachKindReadsBackFromItsGroupInBothForms)
{
    // Only the group is held by a unique_ptr. The three effects stay reachable through plain
    // pointers, which are used again near the end to alter the group before the last comparison.
    std::unique_ptr<spxEffectGroup> group(new spxEffectGroup);
    group->SetName("sprites");
    auto* sprite = new spxSprite;
    sprite->SetPosition(mlVector3D(1, 2, 3));
    sprite->SetDepthBias(0.5f);
    sprite->FrameTexture(mlVector2D(0.25f, 0.5f), mlVector2D(0.5f, 0.75f));
    auto* cylinder = new spxSpriteCylinder;
    cylinder->SetAxis(mlVector3D(0, 0, 4));
    auto* ellipse = new spxSpriteEllipse;
    // The axes are a quarter turn about z away from the coordinate axes, so swapped or default
    // axes would not pass the V axis check after reading.
    ellipse->SetAxes(mlVector3D(0, 1, 0), mlVector3D(-1, 0, 0), mlVector3D(0, 0, 1));
    ellipse->SetScale(mlVector3D(1, 2, 3));
    // The order of adding fixes the indices 0, 1 and 2. The casts after reading depend on it,
    // since static_cast does not check the type.
    group->AddEffect(sprite);
    group->AddEffect(cylinder);
    group->AddEffect(ellipse);

    const std::string bytes = spTest::WriteNodeBytes(*group);
    std::unique_ptr<spSceneNode> node(spTest::ReadNodeBytes(bytes));
    ASSERT_NE(node, nullptr);
    auto* read = static_cast<spxEffectGroup*>(node.get());
    ASSERT_EQ(read->GetEffectCount(), 3);
    auto* readSprite = static_cast<spxSprite*>(read->GetEffect(0));
    EXPECT_STREQ(readSprite->GetEffectType(), "Sprite");
    EXPECT_EQ(readSprite->GetDepthBias(), 0.5f);
    EXPECT_EQ(readSprite->GetTextureUVFunctionCode(), 2);
    EXPECT_EQ(readSprite->GetUVDataB().y, 0.75f);
    EXPECT_EQ(static_cast<spxSpriteCylinder*>(read->GetEffect(1))->GetAxis().z, 4.0f);
    auto* readEllipse = static_cast<spxSpriteEllipse*>(read->GetEffect(2));
    EXPECT_EQ(readEllipse->GetVAxis().x, -1.0f);
    EXPECT_EQ(readEllipse->GetScale().z, 3.0f);
    // Comparing the rewritten bytes also covers the fields left at their defaults, such as radius
    // and colour.
    EXPECT_EQ(spTest::WriteNodeBytes(*read), bytes);

    // The fields common to every effect, repeated in each of the three blocks. This gives all
    // three effects the position (1, 2, 3).
    const std::string effect = "\t\tVersion\t1\n"
                               "\t\tPosition: (1 2 3 )\n"
                               "\t\tRadius: 1\n"
                               "\t\tColor: (1 1 1 1 )\n"
                               "\t\tPixelBlend      0\n"
                               "\t\tTexture\t\"\"\n";
    // Each level of an effect stores its own version before its fields, which is why the cylinder
    // and ellipse blocks contain three Version lines: the common fields, the sprite's fields, then
    // their own. The ellipse carries mapping code 7 on purpose, as the unknown code.
    const std::string text = "~EffectGroup \"sprites\"\n"
                             "{\n"
                             "\teffect count: 3\n"
                             "\t~Sprite\n"
                             "\t{\n" +
                             effect +
                             "\t\tVersion\t1\n"
                             "\t\tDepthBias: 0.5\n"
                             "\t\tTextureUVFunction: 2\n"
                             "\t\tUV data A: (0.25 0.5 )\n"
                             "\t\tUV data B: (0.5 0.75 )\n"
                             "\t}\n"
                             "\t~SpriteCylinder\n"
                             "\t{\n" +
                             effect +
                             "\t\tVersion\t1\n"
                             "\t\tDepthBias: 0\n"
                             "\t\tTextureUVFunction: 0\n"
                             "\t\tUV data A: (0 0 )\n"
                             "\t\tUV data B: (0 0 )\n"
                             "\t\tVersion\t1\n"
                             "\t\tAxis: (0 0 4 )\n"
                             "\t}\n"
                             "\t~SpriteEllipse\n"
                             "\t{\n" +
                             effect +
                             "\t\tVersion\t1\n"
                             "\t\tDepthBias: 0\n"
                             "\t\tTextureUVFunction: 7\n"
                             "\t\tUV data A: (0 0 )\n"
                             "\t\tUV data B: (0 0 )\n"
                             "\t\tVersion\t1\n"
                             "\t\tU Axis: (0 1 0 )\n"
                             "\t\tV Axis: (-1 0 0 )\n"
                             "\t\tW Axis: (0 0 1 )\n"
                             "\t\tScale: (1 2 3 )\n"
                             "\t}\n" +
                             spTest::PlainNodeText() + "}\n";
    const std::unique_ptr<spSceneNode> fromText = ReadNodeText(text);
    ASSERT_NE(fromText, nullptr);
    // The group was built with only the sprite moved, while the text places all three effects at
    // (1, 2, 3). Without these two calls the comparison below would differ in the positions.
    cylinder->SetPosition(mlVector3D(1, 2, 3));
    ellipse->SetPosition(mlVector3D(1, 2, 3));
    // An unknown mapping code keeps the function the sprite has.
    EXPECT_EQ(spTest::WriteNodeBytes(*fromText), spTest::WriteNodeBytes(*group));
}

TEST_F(spxSpriteTest, AnotherStoredVersionLeavesTheSpritesOwnFields)
{
    spxSprite sprite;
    sprite.SetDepthBias(0.5f);
    // The effect is written on its own inside a block, without a group or node around it, which
    // keeps the byte search below short.
    std::string bytes = hrTest::WriteBinaryBytes(
        [&](hrSerialiser& s)
        {
            s.BeginBlock("Sprite");
            sprite.SerialiseData(s);
            s.EndBlock();
        });
    // The sprite's own version is the second "Version" int 1 after the effect's.
    const std::string one = hrTest::Int32(1);
    // This is a plain byte search. A field holding the same four bytes ahead of the sprite's
    // version would shift the match, and the patch below would then change something else.
    const size_t first = bytes.find(one);
    // Starts four bytes on, past the whole first match, so the same integer cannot be found again.
    const size_t second = bytes.find(one, first + 4);
    ASSERT_NE(second, std::string::npos);
    // Overwrites the version in place with another four-byte integer, leaving the later fields
    // where they were.
    bytes.replace(second, 4, hrTest::Int32(9));
    spxSprite read;
    // 2 differs both from the stored 0.5 and from a new sprite's 0, so the final check can tell an
    // untouched field from one that was read or reset.
    read.SetDepthBias(2.0f);
    // An unfamiliar version is not an error: the read must still succeed and the block must still
    // close.
    ASSERT_TRUE(hrTest::ReadBinaryBytes(bytes,
                                        [&](hrSerialiser& s)
                                        {
                                            s.BeginBlock("Sprite");
                                            read.SerialiseData(s);
                                            s.EndBlock();
                                        }));
    EXPECT_EQ(read.GetDepthBias(), 2.0f);
}

} // namespace
