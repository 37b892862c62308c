// The slide show on a screen of its own that moves in over half a second: a single 64 x 64 photo, a
// horizontal pair of 32 x 32 pictures and a vertical pair of a 32 x 32 and a 20 x 24 picture, drawn by
// the recording device in display pixels (y down) of 640 x 448.
#include "game/ui/OV_ItemSlideShow.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

// A picture as the device got it: texture and corners.
struct SlideRect
{
    // The name set by the last SetTexture before the rectangle, or "null" if none was set.
    std::string texture;
    float x0, y0, x1, y1;
};

// Each test gets its own qkSystem, read afresh from text, so slides turned or textures loaded in
// one test do not reach the next. Most tests drive the show directly with Update and set the
// screen's transitions by hand.
class ovItemSlideShowTest : public ovTest::MenuItemFixture
{
protected:
    void SetUp() override
    {
        MenuItemFixture::SetUp();
        m_system = std::make_unique<qkSystem>(ovTest::MenuScreens::UI().GetItemFactory(),
                                              ovTest::MenuScreens::UI().GetScreenFactory());
        ASSERT_TRUE(Read(*m_system, ShowFile(c_slides)));
        // Drops the sounds made so far, so that the first check in a test sees only its own.
        Sounds();
    }
    void TearDown() override
    {
        // Turned on here too, so that a test left early cannot pass the non-fatal setting on. The
        // system is then destroyed before the base fixture takes down what it was built on.
        kswSetDamageIsFatal(true);
        m_system.reset();
        MenuItemFixture::TearDown();
    }

    // Pictures are numbered through all slides in file order: photo 0, weapon0 1, weapon1 2,
    // weapon2 3 and iconWyck 4. GetTexture and firstPicture use these numbers, so a change to this
    // text moves the expected values in several tests.
    static constexpr const char c_slides[] = "\t\t\t\t~Single\n\t\t\t\t{\n\t\t\t\t\t\"/userinterface/pictures/photo\"\n"
                                             "\t\t\t\t}\n"
                                             "\t\t\t\t~Horizontal\n\t\t\t\t{\n"
                                             "\t\t\t\t\t\"/userinterface/pictures/weapon0\"\n"
                                             "\t\t\t\t\t\"/userinterface/pictures/weapon1\"\n\t\t\t\t}\n"
                                             "\t\t\t\t~Vertical\n\t\t\t\t{\n"
                                             "\t\t\t\t\t\"/userinterface/pictures/weapon2\"\n"
                                             "\t\t\t\t\t\"/userinterface/common/iconWyck\"\n\t\t\t\t}\n";

    // A UI data file of one screen moving in and out at speed 2 holding the show with the slides.
    static std::string ShowFile(const std::string& slides)
    {
        // The two numbers after the item's name are the speeds in and out. At 2 a transition
        // covers its whole way in 1 / 2 = 0.5 seconds, which the time steps in the tests rely on.
        return "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"show\"\t2\t2\n"
               "\t\t~OVItemSlideShow \"show\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"active visible \"\n"
               "\t\t\t~Pictures\n\t\t\t{\n" +
               slides + "\t\t\t}\n\t\t}\n\t}\n}\n";
    }

    bool Read(qkSystem& system, const std::string& text)
    {
        Write("host/show.tui", text);
        hrTextFileInputStream stream("show.tui");
        hrSerialiser ser(&stream);
        return system.LoadFromSerialiser(ser);
    }

    qkScreen& Screen() { return *m_system->GetScreen("s"); }
    ovItemSlideShow& Show() { return *qkItemCast<ovItemSlideShow>(Screen().GetItem("show")); }

    // Moves the screen in and makes it active.
    void Enter()
    {
        Screen().SetTransition(qkTransition_MoveIn);
        Show().Update(0.5f);
        Screen().SetTransition(qkTransition_Active);
    }

    // Rebuilds the pictures from the device's text log. A SetTexture line holds for all rectangles
    // after it until the next one, so the last name seen is kept and given to each RenderRect.
    std::vector<SlideRect> Draw()
    {
        m_device.Take();
        Show().Render();
        std::vector<SlideRect> rects;
        std::string texture = "null";
        for (const std::string& line : m_device.Take())
        {
            // Finding the word at position 0 is a test for a line that starts with it; the 11
            // skips "SetTexture " with its blank.
            if (line.rfind("SetTexture ", 0) == 0)
                texture = line.substr(11);
            if (line.rfind("RenderRect ", 0) != 0)
                continue;
            SlideRect r{texture, 0, 0, 0, 0};
            std::sscanf(line.c_str(), "RenderRect %f %f %f %f", &r.x0, &r.y0, &r.x1, &r.y1);
            rects.push_back(r);
        }
        return rects;
    }

    std::unique_ptr<qkSystem> m_system;
};

TEST_F(ovItemSlideShowTest, TheSlidesReadWithTheirKindsAndFirstPicturesAndWriteBackAlike)
{
    ovItemSlideShow& show = Show();
    ASSERT_EQ(show.GetSlideCount(), 3);
    // A slide's first picture is the sum of the counts before it: 0, then 0 + 1 = 1, then 1 + 2 =
    // 3.
    const struct
    {
        ovItemSlideShow::Combination kind;
        int first;
        size_t count;
    } cases[] = {{ovItemSlideShow::Combination_Single, 0, 1},
                 {ovItemSlideShow::Combination_Horizontal, 1, 2},
                 {ovItemSlideShow::Combination_Vertical, 3, 2}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(show.GetSlide(i).combination, cases[i].kind) << i;
        EXPECT_EQ(show.GetSlide(i).firstPicture, cases[i].first) << i;
        EXPECT_EQ(show.GetSlide(i).pictures.size(), cases[i].count) << i;
    }
    EXPECT_EQ(show.GetSlide(2).pictures[1], kswString("/userinterface/common/iconWyck"));
    // No slide is current until the screen starts to move in.
    EXPECT_EQ(show.GetCurrent(), -1);

    // The show read from text is written as binary, read into a second system and written again.
    // Equal bytes mean that nothing was lost or changed on the way, and the checks on the copy
    // show that the kinds and picture numbers survive too.
    const std::string binary = hrTest::WriteBinaryBytes([&](hrSerialiser& s) { m_system->Serialise(s); });
    qkSystem again(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    ASSERT_TRUE(hrTest::ReadBinaryBytes(binary, [&](hrSerialiser& s) { EXPECT_TRUE(again.LoadFromSerialiser(s)); }));
    EXPECT_EQ(hrTest::WriteBinaryBytes([&](hrSerialiser& s) { again.Serialise(s); }), binary);
    auto& copy = *qkItemCast<ovItemSlideShow>(again.GetScreen("s")->GetItem("show"));
    ASSERT_EQ(copy.GetSlideCount(), 3);
    EXPECT_EQ(copy.GetSlide(2).firstPicture, 3);
    EXPECT_EQ(copy.GetSlide(1).combination, ovItemSlideShow::Combination_Horizontal);
}

TEST_F(ovItemSlideShowTest, AKindNotSpelledExactlyOrAShowWithoutSlidesIsFatal)
{
    // The messages are regular expressions, which is why the parentheses are escaped. The first
    // case differs from a valid kind in its capital letter only; the second leaves the ~Pictures
    // block empty.
    const struct
    {
        const char* slides;
        const char* message;
    } cases[] = {
        {"\t\t\t\t~single\n\t\t\t\t{\n\t\t\t\t\t\"/userinterface/pictures/photo\"\n\t\t\t\t}\n",
         "ovItemSlideShow::serialiseData\\(\\) -- Unknown combination 'single'"},
        {"", "OVItemSlideShow \"show\": no slide in ~Pictures"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(),
                                ovTest::MenuScreens::UI().GetScreenFactory());
                Read(system, ShowFile(c.slides));
            },
            c.message);
    // Read as damage that is not fatal, the stream goes bad.
    kswSetDamageIsFatal(false);
    for (const auto& c : cases)
    {
        // A new system for each case, so that what a refused load leaves behind does not meet the
        // next one.
        qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
        EXPECT_FALSE(Read(system, ShowFile(c.slides))) << c.message;
    }
    kswSetDamageIsFatal(true);
}

TEST_F(ovItemSlideShowTest, TheTypeAndTheKindNamesAreTheData)
{
    EXPECT_EQ(ovItemSlideShow::s_type, kswString("OVItemSlideShow"));
    // These words stand in the UI data files as block names, and their order is that of the
    // indices used here. Renaming or reordering them would keep existing files from being read
    // correctly.
    const char* kinds[] = {"Single", "Horizontal", "Vertical"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c_ovItemSlideShow_CombinationString[i], kswString(kinds[i])) << i;
}

TEST_F(ovItemSlideShowTest, PagingPlaysItsSoundsAndStopsAtTheEnds)
{
    Enter();
    ovItemSlideShow& show = Show();
    EXPECT_EQ(show.GetCurrent(), 0);
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Still);
    // Back on the first slide: the refusal, nothing moves.
    show.ProcessInput(qkInput_Left, qkPlayer{});
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Still);
    // The input only starts the change. The current slide stays 0 until the Update that completes
    // it, so code that needs the new slide must wait for that.
    show.ProcessInput(qkInput_Right, qkPlayer{});
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Next);
    // Input while the slides move is ignored, sounds too.
    for (qkInput input : {qkInput_Right, qkInput_Left, qkInput_Accept})
        show.ProcessInput(input, qkPlayer{});
    // Ignored input is not queued either: after the change ends the show stands on slide 1, not 2.
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Next);
    show.Update(0.5f);
    EXPECT_EQ(show.GetCurrent(), 1);
    show.ProcessInput(qkInput_Right, qkPlayer{});
    show.Update(0.5f);
    EXPECT_EQ(show.GetCurrent(), 2);
    // Next on the last slide: the refusal.
    Sounds();
    show.ProcessInput(qkInput_Right, qkPlayer{});
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Still);
    EXPECT_EQ(show.GetCurrent(), 2);
}

TEST_F(ovItemSlideShowTest, AChangeTakesHalfASecondWithTheNewSlideComingFromItsSide)
{
    Enter();
    ovItemSlideShow& show = Show();
    // Forwards: the photo leaves to the left, the pair comes in from the right.
    show.ProcessInput(qkInput_Right, qkPlayer{});
    // 0.125 of 0.5 seconds is a quarter of the way, and the way is the display's width of 640. The
    // photo has gone 160 to the left of its place at 288, and the pair is still 640 - 160 = 480 to
    // the right of its own.
    show.Update(0.125f);
    auto rects = Draw();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].texture, "/userinterface/pictures/photo");
    EXPECT_FLOAT_EQ(rects[0].x0, 288.0f - 160.0f);
    EXPECT_EQ(rects[1].texture, "/userinterface/pictures/weapon0");
    EXPECT_FLOAT_EQ(rects[1].x0, 288.0f + 480.0f);
    // 0.125 + 0.374 = 0.499 seconds falls just short of the end, so the old slide is still
    // current; the last thousandth completes the change and sets the position back to 0.
    show.Update(0.374f);
    EXPECT_EQ(show.GetCurrent(), 0);
    show.Update(0.001f);
    EXPECT_EQ(show.GetCurrent(), 1);
    EXPECT_FLOAT_EQ(show.GetPosition(), 0.0f);
    // Backwards: the photo comes in from the left.
    show.ProcessInput(qkInput_Left, qkPlayer{});
    show.Update(0.25f);
    rects = Draw();
    ASSERT_EQ(rects.size(), 3u);
    // The slide being left is drawn first in both directions, so the photo coming in follows the
    // pair's two rectangles. Half way, both are 320 from their places.
    EXPECT_EQ(rects[2].texture, "/userinterface/pictures/photo");
    EXPECT_FLOAT_EQ(rects[2].x0, 288.0f - 320.0f);
    EXPECT_FLOAT_EQ(rects[0].x0, 288.0f + 320.0f);
    show.Update(0.25f);
    EXPECT_EQ(show.GetCurrent(), 0);
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Still);
}

TEST_F(ovItemSlideShowTest, PairsAreLaidOutRoundTheDisplayCentreAtTheirOwnSizes)
{
    Enter();
    ovItemSlideShow& show = Show();
    const auto single = Draw();
    ASSERT_EQ(single.size(), 1u);
    // The display's centre is (320, 224), and half of 64 on every side gives 288 to 352 and 192 to
    // 256.
    EXPECT_EQ((std::vector<float>{single[0].x0, single[0].y0, single[0].x1, single[0].y1}),
              (std::vector<float>{288.0f, 192.0f, 352.0f, 256.0f}));
    EXPECT_EQ(m_device.GetRenderState(spRenderState_PixelBlendMode), 2);
    EXPECT_EQ(m_device.GetRenderState(spRenderState_TextureFilterMode), 1);
    // A horizontal pair meets at x 320, each picture centred on y 224. A vertical pair meets at y
    // 224, each centred on x 320: the 20 x 24 picture spans 310 to 330 and 224 to 248. Pictures of
    // unequal size are not scaled to match.
    const struct
    {
        int slide;
        SlideRect first, second;
    } cases[] = {
        {1,
         {"/userinterface/pictures/weapon0", 288.0f, 208.0f, 320.0f, 240.0f},
         {"/userinterface/pictures/weapon1", 320.0f, 208.0f, 352.0f, 240.0f}},
        {2,
         {"/userinterface/pictures/weapon2", 304.0f, 192.0f, 336.0f, 224.0f},
         {"/userinterface/common/iconWyck", 310.0f, 224.0f, 330.0f, 248.0f}},
    };
    // Each turn pages one slide on from the one before, so the cases must stay in slide order,
    // beginning with slide 1.
    for (const auto& c : cases)
    {
        show.ProcessInput(qkInput_Right, qkPlayer{});
        show.Update(0.5f);
        const auto rects = Draw();
        ASSERT_EQ(rects.size(), 2u) << c.slide;
        for (int i = 0; i < 2; ++i)
        {
            const SlideRect& want = i == 0 ? c.first : c.second;
            EXPECT_EQ(rects[i].texture, want.texture) << c.slide;
            EXPECT_EQ((std::vector<float>{rects[i].x0, rects[i].y0, rects[i].x1, rects[i].y1}),
                      (std::vector<float>{want.x0, want.y0, want.x1, want.y1}))
                << c.slide << " " << i;
        }
    }
}

TEST_F(ovItemSlideShowTest, MovingInAndOutSlideTheWholeShowAndAForcedFinishThenIsFatal)
{
    ovItemSlideShow& show = Show();
    Screen().SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_In);
    show.Update(0.25f);
    // 0.25 seconds at speed 2 is half the way, so the whole show stands 640 * 0.5 = 320 to the
    // right of its place.
    EXPECT_FLOAT_EQ(show.GetPosition(), 0.5f);
    EXPECT_FLOAT_EQ(Draw()[0].x0, 288.0f + 320.0f);
    // Moving out first forces an unfinished slide change to its end. A show that is itself moving
    // in has no such change to finish, so the call is fatal.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            show.ExecTransition_MoveOut();
        },
        "ovItemSlideShow::ForceCurrentSlideFinish\\(\\) -- Transitioning");
    // Leaving mid-change ends the change first.
    Screen().SetTransition(qkTransition_Active);
    // The input is taken although the show was only half in: becoming active ends the move in.
    show.ProcessInput(qkInput_Right, qkPlayer{});
    show.Update(0.1f);
    Screen().SetTransition(qkTransition_MoveOut);
    // After 0.1 of the 0.5 seconds the change was far from done, yet slide 1 is current, because
    // the move out completed it at once instead of dropping it.
    EXPECT_EQ(show.GetCurrent(), 1);
    EXPECT_EQ(show.GetMove(), ovItemSlideShow::Move_Out);
    show.Update(0.25f);
    EXPECT_FLOAT_EQ(show.GetPosition(), 0.5f);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            show.ExecTransition_MoveOut();
        },
        "ovItemSlideShow::ForceCurrentSlideFinish\\(\\) -- Transitioning");
}

TEST_F(ovItemSlideShowTest, ThePicturesAreHeldOnceWhicheverLoadComesFirst)
{
    ovItemSlideShow& show = Show();
    // Resources can be loaded ahead of the transition. The move in then has to keep the textures
    // already held, which the unchanged pointer shows.
    Screen().LoadResources();
    spTexture* photo = show.GetTexture(0);
    ASSERT_NE(photo, nullptr);
    // Picture 4 is the second of the vertical pair: that slide's first number 3 plus 1.
    EXPECT_EQ(show.GetTexture(4)->GetName(), kswString("/userinterface/common/iconWyck"));
    Screen().SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(show.GetTexture(0), photo);
    Screen().UnloadResources();
    // Unloading the screen's resources while the show is moving in must not take the textures it
    // is about to draw. They are let go only when the screen becomes inactive.
    EXPECT_EQ(show.GetTexture(0), photo);
    Screen().SetTransition(qkTransition_Active);
    Screen().SetTransition(qkTransition_MoveOut);
    Screen().SetTransition(qkTransition_Inactive);
    EXPECT_EQ(show.GetTexture(0), nullptr);
}

TEST_F(ovItemSlideShowTest, APictureTheArchiveLacksIsFatalNamingItAndTheShow)
{
    // The name "nowhere" is well formed as data, so it is the textures being fetched for the move
    // in that brings the error out. The message gives both names so that the faulty entry can be
    // found in the data.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
            Read(system, ShowFile("\t\t\t\t~Single\n\t\t\t\t{\n\t\t\t\t\t\"nowhere\"\n\t\t\t\t}\n"));
            system.GetScreen("s")->SetTransition(qkTransition_MoveIn);
        },
        "OVItemSlideShow \"show\": texture \"nowhere\" cannot be had");
}

} // namespace
