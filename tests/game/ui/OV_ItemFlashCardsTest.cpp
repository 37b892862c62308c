// The briefing book of the test screen "briefing" (OV_BriefingScreens.h) and its cards, on the recording
// device, the virtual clock and the briefing voice player: the countdowns round the chapters, chapters
// ending half a second after their lines, the cards' windows, fades, blinking, typing and zoom, and the
// fatal data.
#include "tests/game/support/OV_BriefingScreens.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/ui/OV_ItemFlashCards.h"
#include "game/ui/OV_ItemFlashCardsElements.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include "files/HR_FileStream.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

// One rectangle parsed back from the recording device's text. The colour is read as hexadecimal,
// with its alpha in the top byte, so tests take the alpha with a shift of 24.
struct Rect
{
    float x0, y0, x1, y1;
    unsigned colour;
};

// Tests reach cards in two ways. CardOf gives a card of the book loaded with the screen
// "briefing", while Read and ReadBook build a separate card or book from text, which the test must
// then load, activate and update itself.
class ovItemFlashCardsTest : public ovTest::BriefingFixture
{
protected:
    static ovItemFlashCards& Book() { return Get<ovItemFlashCards>("briefing", "cards"); }
    static ovItemFlashCardsChapter& Chapter(int index) { return *Book().GetChapter(index); }
    // The cast is unchecked, so the type named by the caller has to match the card at that place
    // in the screen's data. A change of card order there means changing the indices used in the
    // tests.
    template <typename Card>
    static Card& CardOf(int chapter, int card)
    {
        return *static_cast<Card*>(Chapter(chapter).GetCard(card));
    }

    // One frame: the clock and the UI advance.
    static void Frame(float seconds = 0.1f)
    {
        // The same step goes to the clock, the UI and the animations, so sounds, cards and models
        // stay in step. A test that calls Update on a card directly moves that card alone.
        Advance(seconds);
        System().Update(seconds);
        bkAnimationManager::Update(seconds);
    }
    // The briefing screen moved in and active, the book's countdown running.
    static void ShowBook()
    {
        Show("briefing");
        Frame(0.3f);
        Frame(0.3f);
        ASSERT_EQ(Book().GetTransition(), qkTransition_Active);
    }
    // The rectangles drawn since the last call.
    std::vector<Rect> Rects()
    {
        // Take empties the recording, so tests call it just before a Render to throw away what
        // earlier frames drew. Recorded lines that don't yield all five values are other draw
        // calls and are skipped.
        std::vector<Rect> rects;
        for (const std::string& line : m_device.Take())
        {
            Rect r{};
            if (std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x", &r.x0, &r.y0, &r.x1, &r.y1, &r.colour) == 5)
                rects.push_back(r);
        }
        return rects;
    }
    // A card of the type read from its block's text.
    template <typename Card>
    std::unique_ptr<Card> Read(const std::string& text, bool* good = nullptr)
    {
        // Files are written under "host/" but opened without that prefix.
        Write("host/card.txt", text);
        auto card = std::make_unique<Card>();
        hrTextFileInputStream stream("card.txt");
        hrSerialiser ser(&stream);
        card->Serialise(ser);
        // With no flag passed, a bad read fails the test here. A caller that passes one gets the
        // stream's state and decides for itself.
        if (good != nullptr)
            *good = ser.Good();
        else
            EXPECT_TRUE(ser.Good());
        return card;
    }
    // A book read from the item's text (flags and "Level" block) on the screen "briefing".
    std::unique_ptr<ovItemFlashCards> ReadBook(const std::string& level, bool* good)
    {
        // The dummy item after the book is a marker. The result counts as good only if the stream
        // then stands at that block, which shows that the book consumed its own block and nothing
        // beyond it, even where it stopped reading early.
        Write("host/book.tui", "~OVItemFlashCards \"book\"\n{\n\tVersion = 1:1\n\t\"visible active \"\n" + level +
                                   "}\n~OVItemDummy \"after\"\n{\n}\n");
        auto book = std::make_unique<ovItemFlashCards>();
        book->Initialise(&Screen("briefing"), &m_bookName);
        hrTextFileInputStream stream("book.tui");
        hrSerialiser ser(&stream);
        book->Serialise(ser);
        *good = ser.Good() && ser.PeekBlockType() == "OVItemDummy";
        return book;
    }

    // The picture goes from the rectangle (100, 100, 200, 200) to (300, 100, 400, 200), so it
    // slides 200 to the right at a constant size. The window is four numbers: start, fade-in, hold
    // and fade-out, in chapter progress. Extra takes what a kind adds, such as the two blink
    // times.
    static std::string ImageText(const char* kind, const char* window, const char* extra = "")
    {
        return std::string("~") + kind + "\n{\n\"/userinterface/pictures/\"\t\"photo\"\n100\t100\t200\t200\t300\t100\t400\t200\n" +
               window + "\n0\t0\t1\t1\t0\t0\t1\t1\n" + extra + "}\n";
    }
    // Each line of anims is a pair of animation names, and translucent is a list of node names.
    // Both go into the text unchecked, so a test can pass an empty list or names that the
    // prototype doesn't have.
    static std::string ActorText(const char* anims, const char* translucent = "")
    {
        return std::string("~Actor\n{\n\"AnimProto_Card\"\t\"AnimSourceSet_Card\"\n~Anims\n{\n") + anims +
               "}\n20\t50\t300\t250\n0.1\n0.2\n0.4\n0.2\n-6\t0\t0\n90\t0.05\n~TranslucentNodes\n{\n" + translucent + "}\n}\n";
    }

    kswString m_bookName = "book";
};

TEST_F(ovItemFlashCardsTest, TheBookReadsItsChaptersAndCardsAndWritesThemBack)
{
    ovItemFlashCards& book = Book();
    ASSERT_EQ(book.GetChapterCount(), 3);
    EXPECT_EQ(Chapter(0).GetSoundName(), "brief1");
    EXPECT_EQ(Chapter(0).GetSoundLength(0), 2.0f);
    // A chapter holds six sound lengths, so 5 is the last index.
    EXPECT_EQ(Chapter(0).GetSoundLength(5), 4.0f);
    EXPECT_EQ(Chapter(0).GetCardCount(), 3);
    EXPECT_EQ(Chapter(1).GetCardCount(), 2);
    EXPECT_EQ(Chapter(2).GetCardCount(), 0);

    // The book goes out and back in once as text and once as binary, and both copies must match
    // the original in the same places.
    for (bool binary : {false, true})
    {
        // The output buffer has a fixed 65536 bytes. Tell gives the length really written, and the
        // unused tail is cut off before saving so that it isn't read as data.
        std::string bytes(1 << 16, '\0');
        int size = 0;
        if (binary)
        {
            hrBinaryMemoryOutputStream out(bytes.data(), static_cast<int>(bytes.size()));
            hrSerialiser ser(&out);
            book.Serialise(ser);
            size = out.Tell();
        }
        else
        {
            hrTextMemoryOutputStream out(bytes.data(), static_cast<int>(bytes.size()));
            hrSerialiser ser(&out);
            book.Serialise(ser);
            size = out.Tell();
        }
        Write(binary ? "host/again.bin" : "host/again.txt", bytes.substr(0, static_cast<size_t>(size)));
        ovItemFlashCards again;
        again.Initialise(&Screen("briefing"), &m_bookName);
        // Declared before the serialiser that points to it, so the stream is destroyed after it.
        std::unique_ptr<hrStream> in;
        if (binary)
            in = std::make_unique<hrBinaryFileInputStream>(kswString("again.bin"));
        else
            in = std::make_unique<hrTextFileInputStream>(kswString("again.txt"));
        hrSerialiser ser(in.get());
        again.Serialise(ser);
        EXPECT_TRUE(ser.Good()) << binary;
        ASSERT_EQ(again.GetChapterCount(), 3) << binary;
        EXPECT_EQ(again.GetChapter(1)->GetSoundLength(3), 1.0f);
        EXPECT_EQ(again.GetChapter(0)->GetCardCount(), 3);
        EXPECT_EQ(again.GetChapter(1)->GetCardCount(), 2);
    }
}

// The second case has a chapter after the foreign block and still expects one chapter: reading
// stops at "Other" and does not resume behind it. The third does the same one level down, where
// "Sound" ends the cards and the second image isn't counted.
TEST_F(ovItemFlashCardsTest, ABlockOfAnotherKindEndsTheChaptersOrTheCardsAndLeavesTheStreamGood)
{
    struct Case
    {
        const char* level;
        int chapters;
        int cards;
    };
    // Indented as written: a block left early is passed over by its indentation.
    const Case cases[] = {
        {"\t~Level\n\t{\n\t\t~Chapter\n\t\t{\n\t\t\t\"a\"\n\t\t\t~SoundLength\n\t\t\t{\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n"
         "\t\t\t}\n\t\t}\n\t}\n",
         1, 0},
        {"\t~Level\n\t{\n\t\t~Chapter\n\t\t{\n\t\t\t\"a\"\n\t\t\t~SoundLength\n\t\t\t{\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n"
         "\t\t\t}\n\t\t}\n\t\t~Other\n\t\t{\n\t\t\t1\n\t\t}\n\t\t~Chapter\n\t\t{\n\t\t\t\"b\"\n"
         "\t\t\t~SoundLength\n\t\t\t{\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t}\n\t\t}\n\t}\n",
         1, 0},
        {"\t~Level\n\t{\n\t\t~Chapter\n\t\t{\n\t\t\t\"a\"\n\t\t\t~SoundLength\n\t\t\t{\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n\t\t\t\t1\n"
         "\t\t\t}\n\t\t\t~Image\n\t\t\t{\n\t\t\t\t\"f/\" \"n\"\n\t\t\t\t0\t0\t1\t1\t0\t0\t1\t1\n\t\t\t\t0\t1\t0\t0\n"
         "\t\t\t\t0\t0\t1\t1\t0\t0\t1\t1\n\t\t\t}\n\t\t\t~Sound\n\t\t\t{\n\t\t\t\t\"x\"\n\t\t\t}\n"
         "\t\t\t~Image\n\t\t\t{\n\t\t\t}\n\t\t}\n\t}\n",
         1, 1},
        {"\t~Level\n\t{\n\t}\n", 0, 0},
    };
    for (const Case& c : cases)
    {
        bool good = false;
        auto book = ReadBook(c.level, &good);
        EXPECT_TRUE(good) << c.level;
        ASSERT_EQ(book->GetChapterCount(), c.chapters) << c.level;
        // The empty level has no chapter 0 to ask for its cards.
        if (c.chapters > 0)
        {
            EXPECT_EQ(book->GetChapter(0)->GetCardCount(), c.cards) << c.level;
        }
    }
}

// Follows one whole run: countdown, three chapters, second countdown. Readiness is checked before
// each frame, so the loop index in a failure message is the number of frames already run since the
// book was shown.
TEST_F(ovItemFlashCardsTest, TheChaptersPlayInTurnBetweenTheTwoCountdowns)
{
    ShowBook();
    ovItemFlashCards& book = Book();
    ovMissionBriefingPlayer& player = *ovMissionBriefingPlayer::Instance();
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FALSE(book.ReadyToActivate()) << i;
        Frame();
    }
    EXPECT_TRUE(book.ReadyToActivate());
    EXPECT_EQ(player.GetLoadedCount(), 3);
    // Each chapter holds its own handle into the briefing player, given in chapter order from 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Chapter(i).GetSoundHandle(), i);
    // Being ready to activate doesn't start the sound yet; the first chapter begins in the
    // following update.
    EXPECT_FALSE(Chapter(0).IsPlaying());
    Frame();
    EXPECT_TRUE(Chapter(0).IsPlaying());

    // Chapter one ends half a second after its two seconds, and the second starts in that update.
    float played = 0.0f;
    // The limit of five seconds stops the loop if the chapter never ends, and the check below then
    // fails.
    while (book.GetCurrentChapter() == 0 && played < 5.0f)
    {
        Frame();
        played += 0.1f;
    }
    // Two seconds of sound and the half second after it make 2.5. The tolerance is slightly more
    // than one frame of 0.1, as the end is noticed only at an update.
    EXPECT_NEAR(played, 2.5f, 0.11f);
    EXPECT_FALSE(Chapter(0).IsPlaying());
    // Each sound is released as its chapter ends, and -1 marks a chapter without one.
    EXPECT_EQ(Chapter(0).GetSoundHandle(), -1);
    EXPECT_TRUE(Chapter(1).IsPlaying());

    // The chapter of no cards ends at its length and half a second.
    while (book.GetCurrentChapter() == 1)
        Frame();
    played = 0.0f;
    while (book.GetCurrentChapter() == 2 && played < 5.0f)
    {
        Frame();
        played += 0.1f;
    }
    EXPECT_NEAR(played, 1.5f, 0.11f);
    EXPECT_EQ(player.GetLoadedCount(), 0);
    // AreSoundsLoaded stays true although the player now holds no sounds. It tells that loading
    // has been done, not that sounds are still held.
    EXPECT_TRUE(book.AreSoundsLoaded());
    EXPECT_FALSE(book.BookFinished());
    // The countdown from ten runs out at its eleventh update.
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_FALSE(book.ReadyToMoveOut()) << i;
        Frame();
    }
    EXPECT_TRUE(book.BookFinished());
    EXPECT_TRUE(book.ReadyToMoveOut());
}

// The book is updated directly, outside the screen. With no chapters it counts as finished from
// the start, yet the countdown to moving out waits for UnloadSounds.
TEST_F(ovItemFlashCardsTest, AnEmptyBookIsFinishedAtOnceAndReadyToMoveOutOnlyAfterItsSoundsGo)
{
    bool good = false;
    auto book = ReadBook("\t~Level\n\t{\n\t}\n", &good);
    book->SetTransition(qkTransition_Active);
    EXPECT_TRUE(book->BookFinished());
    for (int i = 0; i < 11; ++i)
        book->Update(0.1f);
    EXPECT_TRUE(book->AreSoundsLoaded());
    EXPECT_TRUE(book->ReadyToActivate());
    // More updates alone don't bring the book nearer to moving out.
    for (int i = 0; i < 5; ++i)
        book->Update(0.1f);
    EXPECT_TRUE(book->BookFinished());
    EXPECT_FALSE(book->ReadyToMoveOut());
    book->UnloadSounds();
    // BookFinished doesn't stay true for good: unloading turns it false while the last countdown
    // runs. Code that waits for the book has to ask ReadyToMoveOut after unloading.
    EXPECT_FALSE(book->BookFinished());
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_FALSE(book->ReadyToMoveOut()) << i;
        book->Update(0.1f);
    }
    EXPECT_TRUE(book->ReadyToMoveOut());
}

// Stopping one frame into the first countdown jumps to c_bookEnd. The twelve frames that follow
// are longer than that countdown, which shows that it no longer starts chapter 0. As with the
// empty book, moving out then needs UnloadSounds.
TEST_F(ovItemFlashCardsTest, StoppingEveryChapterInTheCountdownFinishesTheBookAtOnce)
{
    ShowBook();
    ovItemFlashCards& book = Book();
    Frame();
    book.StopAllChapters();
    EXPECT_EQ(book.GetCurrentChapter(), ovItemFlashCards::c_bookEnd);
    EXPECT_TRUE(book.BookFinished());
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_FALSE(Chapter(0).IsPlaying());
    EXPECT_FALSE(book.ReadyToMoveOut());
    book.UnloadSounds();
    for (int i = 0; i < 11; ++i)
        Frame();
    EXPECT_TRUE(book.ReadyToMoveOut());
}

TEST_F(ovItemFlashCardsTest, ACardPastTheEndOfTheLineStopsDrawingAndGoesWithTheChapter)
{
    ShowBook();
    // Ten frames for the countdown and one for the update that starts the first chapter.
    for (int i = 0; i < 11; ++i)
        Frame();
    auto& flashing = CardOf<ovItemFlashCardsImageFlashing>(0, 2);
    Frame(0.1f);
    EXPECT_TRUE(flashing.IsActive());
    m_device.Take();
    Book().Render();
    EXPECT_FALSE(Rects().empty());
    // Past progress 1 (two seconds) the card stays active and nothing is drawn.
    for (int i = 0; i < 21; ++i)
        Frame(0.1f);
    // With the frame before them, the 21 frames make about 2.2 seconds of a two-second line, so
    // progress is about 1.1. The chapter itself lasts until 2.5 seconds, so its cards haven't been
    // deactivated yet.
    EXPECT_GT(Chapter(0).GetProgress(), 1.0f);
    EXPECT_TRUE(flashing.IsActive());
    m_device.Take();
    Book().Render();
    EXPECT_TRUE(Rects().empty());
    while (Book().GetCurrentChapter() == 0)
        Frame(0.1f);
    EXPECT_FALSE(flashing.IsActive());
}

TEST_F(ovItemFlashCardsTest, TheStatusBarNamesTheWholeLevelsThatHaveANameAndOnlyThose)
{
    struct Case
    {
        int level;
        const char* text;
    };
    // The levels without a name come after those with one, so a text left over from an earlier
    // case would show up as a failure.
    for (const Case& c : {Case{7, "dd"}, Case{9, "gg"}, Case{12, ""}, Case{6, ""}})
    {
        ovMetaGameTransientData::SetSubLevel(ovMetaGameTransientData::c_ovMetaGameTransientData_FirstSubLevel[c.level]);
        // Cleared before each case, so that the text checked below was set by this Show.
        Get<ovItemStatusBar>("briefing", "StatusBar").SetText("");
        Show("briefing");
        EXPECT_STREQ(Get<ovItemStatusBar>("briefing", "StatusBar").GetTextShown(), c.text) << c.level;
        // Makes the screen inactive again, so the next case moves it in afresh with its own level.
        Screen("briefing").SetTransition(qkTransition_Inactive);
    }
}

TEST_F(ovItemFlashCardsTest, AnImageMovesAndFadesOverItsWindow)
{
    struct Case
    {
        float progress;
        float x0;
        unsigned alpha;
    };
    auto& image = CardOf<ovItemFlashCardsImage>(0, 1);
    // The card is drawn here without its chapter, so the test loads its data itself before
    // rendering.
    image.LoadData();
    // Window 0.1 to 0.8: fade-in 0.2, hold 0.3, fade-out 0.2.
    // x0 = 100 + 200 (p - 0.1) / 0.7.
    for (const Case& c : {Case{0.1f, 100.0f, 0u}, Case{0.2f, 128.571f, 127u}, Case{0.6f, 242.857f, 255u},
                          Case{0.7f, 271.429f, 127u}})
    {
        // Drops earlier drawing, so the single rectangle expected below is this Render's.
        m_device.Take();
        image.Render(c.progress);
        const auto rects = Rects();
        ASSERT_EQ(rects.size(), 1u) << c.progress;
        EXPECT_NEAR(rects[0].x0, c.x0, 0.01f) << c.progress;
        EXPECT_NEAR(rects[0].x1, c.x0 + 100.0f, 0.01f);
        EXPECT_EQ(rects[0].y0, 100.0f);
        EXPECT_EQ(rects[0].colour >> 24, c.alpha) << c.progress;
        EXPECT_EQ(rects[0].colour & 0xFFFFFFu, 0xFFFFFFu);
    }
    // The window includes its start but not its end: 0.1 + 0.2 + 0.3 + 0.2 = 0.8 is already
    // outside.
    EXPECT_TRUE(image.ShouldBeActive(0.79f));
    EXPECT_FALSE(image.ShouldBeActive(0.8f));
    EXPECT_FALSE(image.ShouldBeActive(0.09f));

    // No fade-in: the first progress inside the window is already full.
    auto sudden = Read<ovItemFlashCardsImage>(ImageText("Image", "0.2\t0\t0.3\t0.1"));
    sudden->LoadData();
    EXPECT_TRUE(sudden->ShouldBeActive(0.2f));
    m_device.Take();
    // Rendered exactly at the start, where a fade-in of zero length has to give full alpha at once
    // rather than 0.
    sudden->Render(0.2f);
    EXPECT_EQ(Rects().at(0).colour >> 24, 255u);
}

TEST_F(ovItemFlashCardsTest, AFlashingImageBlinksByItsTimesAndWithNoTimesEveryUpdate)
{
    // Shown and hidden for 0.25 seconds each, in steps of 0.1. The state flips at the first update
    // past the time: two updates shown, hidden at the third (0.3), and shown again three updates
    // later.
    auto slow = Read<ovItemFlashCardsImageFlashing>(ImageText("ImageFlashing", "0\t1\t1\t1", "0.25\t0.25\n"));
    slow->LoadData();
    slow->Activate();
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i)
    {
        slow->Update(0.1f);
        shown.push_back(slow->IsShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false, true}));
    m_device.Take();
    // The step of 0.3 exceeds the shown time and hides the image; the step of 0.1 is too short to
    // bring it back.
    slow->Update(0.3f);
    slow->Update(0.1f);
    ASSERT_FALSE(slow->IsShown());
    // Progress 1.5 lies in the hold of this window, from 1 to 2, so the fade isn't what leaves the
    // picture empty.
    slow->Render(1.5f);
    EXPECT_TRUE(Rects().empty());

    // With both times zero the state flips at each update, whatever its length, and the first
    // update already hides the image. Nothing is drawn here, so the data isn't loaded.
    auto fast = Read<ovItemFlashCardsImageFlashing>(ImageText("ImageFlashing", "0\t1\t1\t1", "0\t0\n"));
    fast->Activate();
    shown.clear();
    for (int i = 0; i < 4; ++i)
    {
        fast->Update(0.02f);
        shown.push_back(fast->IsShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    // The last update left the image shown, so this checks that deactivating hides it.
    fast->Deactivate();
    EXPECT_FALSE(fast->IsShown());
}

TEST_F(ovItemFlashCardsTest, ATextCardTypesAgainEachTimeItReentersItsWindow)
{
    auto& text = CardOf<ovItemFlashCardsText>(0, 0);
    text.LoadData();
    EXPECT_TRUE(text.ShouldBeActive(0.0f));
    EXPECT_FALSE(text.ShouldBeActive(0.5f));
    text.Activate();
    for (int i = 0; i < 3; ++i)
        text.Update(0.11f);
    EXPECT_GT(text.GetTextBlock().GetTypedChars(), 0u);
    // Activate starts the typing over, so a card that comes back into its window doesn't appear
    // with its text already typed.
    text.Deactivate();
    text.Activate();
    EXPECT_EQ(text.GetTextBlock().GetTypedChars(), 0u);
    text.UnloadData();
}

TEST_F(ovItemFlashCardsTest, AnActorPlaysItsMainAnimationsFromTheStartOrAfterTheirLeadIn)
{
    Show("briefing");
    auto& actor = CardOf<ovItemFlashCardsActor>(1, 1);
    ASSERT_EQ(actor.GetRecords().size(), 2u);
    // These are copies of the records. Their animation pointers still reach the live animations,
    // but m_waiting would stay as it was here, so the checks below fetch the records again for it.
    const auto talk = actor.GetRecords()[0];
    const auto wave = actor.GetRecords()[1];
    EXPECT_EQ(talk.m_leadIn, nullptr);
    EXPECT_EQ(wave.m_leadIn->GetName(), "Raise");
    // Moves the animation off its start, so that the time of 0 after Activate proves a rewind.
    talk.m_main->SetTime(0.7f);
    actor.Activate();
    EXPECT_TRUE(actor.GetRecords()[0].m_main->IsPlaying());
    EXPECT_EQ(actor.GetRecords()[0].m_main->GetTime(), 0.0f);
    // An animation with a lead-in waits instead of playing at once. The next update ends the wait
    // and starts it.
    EXPECT_TRUE(actor.GetRecords()[1].m_waiting);
    EXPECT_FALSE(wave.m_main->IsPlaying());
    EXPECT_TRUE(actor.GetFloatingScene()->IsVisible());
    EXPECT_NEAR(actor.GetTurnAngle(), 1.5f * c_mlPi, 1e-5f);
    actor.Update(0.1f);
    EXPECT_FALSE(actor.GetRecords()[1].m_waiting);
    EXPECT_TRUE(wave.m_main->IsPlaying());
    // One update takes 0.05 off the start angle. The expected value is normalised too, so that
    // both are compared in the same range.
    EXPECT_NEAR(actor.GetTurnAngle(), mlAngleNormalise(1.5f * c_mlPi - 0.05f), 1e-5f);

    // The zoom: out before and after the window (0.1 to 1.0), in through the hold.
    struct Zoom
    {
        float progress;
        float fieldOfView;
    };
    // Zoomed out is 180 degrees and zoomed in is 30. Progress 0.2 and 0.8 are half way through the
    // zoom in and out: 30 + 150 * 0.5 = 105.
    for (const Zoom& z : {Zoom{0.05f, 180.0f}, Zoom{0.2f, 105.0f}, Zoom{0.5f, 30.0f}, Zoom{0.8f, 105.0f},
                          Zoom{1.0f, 180.0f}})
    {
        actor.Render(z.progress);
        EXPECT_NEAR(actor.GetFieldOfView(), z.fieldOfView, 1e-3f) << z.progress;
    }
    // The loop ended zoomed out at 180, so this Render sets 30 again. The camera itself is checked
    // after the Update that follows.
    actor.Render(0.5f);
    actor.Update(0.1f);
    EXPECT_FLOAT_EQ(actor.GetFloatingScene()->GetCamera()->GetFieldOfView(), 30.0f);

    actor.Deactivate();
    EXPECT_FALSE(actor.GetFloatingScene()->IsVisible());
    // Deactivating also suspends the actor, besides hiding its scene.
    EXPECT_TRUE(actor.GetActor()->m_suspended);
}

TEST_F(ovItemFlashCardsTest, TheModelIsVisibleWithItsTranslucentNodeAndTurnsEachUpdate)
{
    Show("briefing");
    auto& model = CardOf<ovItemFlashCardsModel>(1, 0);
    spSceneNode* cube = model.GetModel();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetParent(), model.GetFloatingScene()->GetScene());
    // Both low bits have to be set; the mask leaves other attributes out of the check.
    EXPECT_EQ(cube->GetAttributes() & 0x3u, 0x3u);
    // The scene is registered before the card is activated. Activate and Deactivate change its
    // visibility.
    EXPECT_TRUE(model.GetFloatingScene()->IsRegistered());
    model.Activate();
    EXPECT_TRUE(model.GetFloatingScene()->IsVisible());
    model.Update(0.1f);
    model.Update(0.1f);
    EXPECT_NEAR(model.GetTurnAngle(), 0.2f, 1e-4f);
    model.Deactivate();
    EXPECT_FALSE(model.GetFloatingScene()->IsVisible());
}

TEST_F(ovItemFlashCardsTest, MissingAnimationNamesAnimationsOrTranslucentNodesAreFatal)
{
    // The statement runs in a child process, so neither the exit nor the redirected error output
    // touches the rest of the test. The message is a regular expression, hence the escaped
    // brackets. An empty animation list is fatal while still reading.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Read<ovItemFlashCardsActor>(ActorText(""));
        },
        "ovItemFlashCardsActor::Serialise\\(\\) -- Missing anim names");
    // Read stays outside the death check because unknown names pass the reading. They are looked
    // up in the prototype, and found missing, in LoadData.
    auto dancing = Read<ovItemFlashCardsActor>(ActorText("\"Talk\"\t\"Dance\"\n"));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            dancing->LoadData();
        },
        "ovItemFlashCardsActor::LoadData\\(\\) -- Animation 'Dance' not found in 'AnimProto_Card'");
    auto hidden = Read<ovItemFlashCardsActor>(ActorText("\"Talk\"\t\"\"\n", "\"helmet\"\n"));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            hidden->LoadData();
        },
        "ovItemFlashCardsActor::LoadData\\(\\) -- Translucent node 'helmet' not found in 'AnimProto_Card'");
    // A model names its translucent nodes in the same way, and they are looked up in the loaded
    // model, so the message gives the model's name and not a prototype's.
    auto model = Read<ovItemFlashCardsModel>(
        "~Model\n{\n\"models\"\t\"cube\"\n0\t0\t10\t10\n0\t1\t0\t0\n-6\t0\t0 0\n~TranslucentNodes\n{\n\"window\"\n}\n}\n");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            model->LoadData();
        },
        "ovItemFlashCardsModel::LoadData\\(\\) -- Translucent node 'window' not found in 'cube'");
}

} // namespace
