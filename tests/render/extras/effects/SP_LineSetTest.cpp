// The line set: its lines on the recording device, its stored forms, and files whose line count
// passes the array they ask for.

#include "tests/render/extras/effects/SP_EffectTestFixture.h"
#include "tests/render/scene/SP_SceneFileBytes.h"

#include "render/extras/effects/SP_LineSet.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneSerialise.h"

#include "support/KSW_Fatal.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace
{

class spxLineSetTest : public spTest::ImmediateLinesFixture
{
protected:
    static std::string Seed(const char* name)
    {
        // Appended in place: g++ -O3 warns wrongly on the temporaries of a chain of +.
        std::string path = ORV_SOURCE_DIR;
        path += "/tests/data/fuzz/scene_file/";
        path += name;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(spxLineSetTest, TheLinesAreDrawnInTheSetsColourAndReadBackInBothForms)
{
    spxLineSet set(3);
    set.SetName("box");
    ASSERT_TRUE(set.SetLine(0, mlVector3D(0, 0, 0), mlVector3D(1, 0, 0)));
    ASSERT_TRUE(set.SetLine(1, mlVector3D(1, 0, 0), mlVector3D(1, 1, 0)));
    EXPECT_FALSE(set.SetLine(3, mlVector3D(0, 0, 0), mlVector3D(0, 0, 0)));
    set.SetLineCount(2);
    set.Render();
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"(0 0 0 ff00ff00) (1 0 0 ff00ff00)",
                                                     "(1 0 0 ff00ff00) (1 1 0 ff00ff00)"}));

    const std::string bytes = spTest::WriteNodeBytes(set);
    const std::unique_ptr<spSceneNode> read(spTest::ReadNodeBytes(bytes));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetTypeInformation(), spxLineSet::GetStaticTypeInformation());
    EXPECT_EQ(static_cast<spxLineSet*>(read.get())->GetArraySize(), 3);
    std::unique_ptr<spSceneNode> clone(read->Clone());
    EXPECT_EQ(spTest::WriteNodeBytes(*clone), bytes);

    // The fuzz seed in text holds the same set.
    const std::unique_ptr<spSceneNode> fromText = ReadNodeText(Seed("line_set.stxt"));
    ASSERT_NE(fromText, nullptr);
    auto* textSet = static_cast<spxLineSet*>(fromText.get());
    EXPECT_EQ(textSet->GetLineCount(), 2);
    EXPECT_EQ(textSet->GetLine(1).m_end.y, 1.0f);
    set.SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), -1));
    EXPECT_EQ(spTest::WriteNodeBytes(*fromText), spTest::WriteNodeBytes(set));
}

TEST_F(spxLineSetTest, ALineCountPastTheArrayReadsNoLinesAndFails)
{
    // Text that goes bad inside a block is structural damage: reported, not fatal, as the fuzzers read.
    kswSetDamageIsFatal(false);
    spSceneNode* node = nullptr;
    EXPECT_FALSE(ReadText(Seed("line_set_overflow.stxt"),
                          [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    delete node;
    kswSetDamageIsFatal(true);

    // The same in binary, and a negative count and an array past the limit.
    const int cases[][2] = {{5, 2}, {-1, 2}, {1, spxLineSet::c_maxLines + 1}, {0, -4}};
    for (const auto& c : cases)
    {
        spxLineSet set(2);
        set.SetLineCount(2);
        std::string bytes = spTest::WriteNodeBytes(set);
        // The two numbers, count then array size, follow the block's frame.
        const size_t at = bytes.find(std::string("\2\0\0\0\2\0\0\0", 8));
        ASSERT_NE(at, std::string::npos);
        std::memcpy(&bytes[at], &c[0], 4);
        std::memcpy(&bytes[at + 4], &c[1], 4);
        const std::unique_ptr<spSceneNode> read(spTest::ReadNodeBytes(bytes, false));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<spxLineSet*>(read.get())->GetLineCount(), 0) << c[0] << " " << c[1];
    }
}

} // namespace
