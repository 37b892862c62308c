/*
 * Runs the link between game and host over an in-memory loopback, with the clock set to virtual. A
 * test builds raw packets, injects them and passes a wait point that delivers them; UpdateMouse
 * then reads the messages into the mouse and key globals, which the tests check directly or
 * through utDebugInputManager. Answers travel the other way: they are queued by the update,
 * carried out at the next wait point and drained from the loopback. Since that state is global,
 * the fixture resets it around each of its tests, and EndFrameProcessing must run between frames
 * to clear what lasts one frame only.
 */
#include "shell/UT_HostCommunication.h"

#include "shell/DN_Deci2.h"
#include "shell/UT_DebugInputManager.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Link.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/DECI2_Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// A host-to-game packet of the payload on the key-and-mouse port, its length field as given (-1: right).
Bytes HostPacket(const Bytes& payload, int length = -1)
{
    // The length counts the 8 header bytes: a payload of {3, 'z'} gives 10, stored low byte first
    // as 10, 0. A length passed in changes only the field, never the bytes that follow, so the
    // field and the real size can be made to disagree. Zero counts as a given length.
    const int total = length < 0 ? static_cast<int>(payload.size()) + 8 : length;
    Bytes packet = {
        static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8), 0, 0, 0x02, 0xE0, 'H', 'E'};
    for (uint8_t byte : payload)
        packet.push_back(byte);
    return packet;
}

// Message type 4 is six bytes: the type, x and y as signed 16-bit values with the low byte first,
// and the buttons. For x = -50, which is 0xFFCE, the bytes are 0xCE, 0xFF. The cast to uint16_t
// before the shift keeps the sign out of it.
Bytes Motion(int16_t x, int16_t y, uint8_t buttons = 0)
{
    return {4,
            static_cast<uint8_t>(x),
            static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8),
            static_cast<uint8_t>(y),
            static_cast<uint8_t>(static_cast<uint16_t>(y) >> 8),
            buttons};
}

// Joins messages into one payload. The left side is taken by value, so appending to it leaves the
// caller's bytes alone.
Bytes operator+(Bytes a, const Bytes& b)
{
    for (uint8_t byte : b)
        a.push_back(byte);
    return a;
}

// The game's one message to the host: the header (length, 0, protocol 0xE001, "E", "H") and "KELP" 8.
const Bytes c_gameMessage = {13, 0, 0, 0, 0x01, 0xE0, 'E', 'H', 'K', 'E', 'L', 'P', 8};

class utHostCommunicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept before anything is changed, so that TearDown can put the settings back. The
        // loopback has to be chosen before Start, as the test needs that transport afterwards.
        m_saved = hostSettings::Current();
        hostSettings settings = m_saved;
        settings.hostLink = hostLinkKind::Loopback;
        hostSettings::Set(settings);
        deci2Host::Reset();
        hostClock::Reset(hostClockKind::Virtual);
        utDebugInputManager::ResetHostState();
        utHostCommunication::Start();
        m_loopback = hostLinkGetLoopback();
        // A fatal failure here skips the test body, so m_loopback can be used there unchecked;
        // TearDown still runs.
        ASSERT_NE(m_loopback, nullptr);
    }

    void TearDown() override
    {
        // The link is stopped while the loopback setting still holds; the saved settings come back
        // last.
        utHostCommunication::Stop();
        deci2Host::Reset();
        utDebugInputManager::ResetHostState();
        hostSettings::Set(m_saved);
    }

    // A packet from the host, delivered at the next wait point.
    void FromHost(const Bytes& packet)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(m_loopback->Inject(packet.data(), static_cast<int>(packet.size())));
        ee::IdleWait();
    }

    // One update of the link, the frame's end, and the wait point that carries its sends out.
    void Update()
    {
        // The order matters: the update reads the packet and queues the answer, the frame's end
        // then clears the one-frame state, and the wait sends the answer. After this call a test
        // can check only what lasts, such as g_currentPoint and held buttons.
        utHostCommunication::UpdateMouse();
        utDebugInputManager::EndFrameProcessing();
        ee::IdleWait();
    }

    // Drains the loopback: Take gives the size of one packet at a time, and 0 ends the loop. A
    // second call therefore returns only what was sent since the first.
    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent;
        uint8_t buffer[hostLinkTransport::c_maxPacketBytes];
        while (const int size = m_loopback->Take(buffer, sizeof(buffer)))
            sent.emplace_back(buffer, buffer + size);
        return sent;
    }

    hostSettings m_saved;
    hostLinkLoopback* m_loopback = nullptr;
};

} // namespace

TEST_F(utHostCommunicationTest, APacketOfMotionMovesThePointerAndIsAnsweredOnce)
{
    EXPECT_FLOAT_EQ(g_currentPoint.x, -20.0f);
    EXPECT_FLOAT_EQ(g_currentPoint.y, -20.0f);
    FromHost(HostPacket(Motion(-50, -70)));
    utHostCommunication::UpdateMouse();
    EXPECT_FLOAT_EQ(g_deltaMouseMotion.x, -50.0f);
    EXPECT_FLOAT_EQ(g_deltaMouseMotion.y, -70.0f);
    // Motion is subtracted from the pointer, which starts at -20: -20 - (-50) = 30 and -20 - (-70)
    // = 50.
    EXPECT_FLOAT_EQ(g_currentPoint.x, 30.0f);
    EXPECT_FLOAT_EQ(g_currentPoint.y, 50.0f);
    EXPECT_FALSE(g_hostKeyWentDown);
    const mlVector2D position = utDebugInputManager::MousePosition();
    EXPECT_FLOAT_EQ(position.x, 30.0f);
    // The reported position turns y over: 480 - 50 - 30 = 400, while x is passed on as it is.
    EXPECT_FLOAT_EQ(position.y, 480.0f - 50.0f - 30.0f);
    // The answer leaves at a wait point, so the loopback is drained only after this.
    ee::IdleWait();
    EXPECT_EQ(Sent(), std::vector<Bytes>{c_gameMessage});

    // Motion then a key going down: both taken, still one answer.
    FromHost(HostPacket(Motion(10, 0) + Bytes{1, 'Q'}));
    utHostCommunication::UpdateMouse();
    // The pointer goes on from where the first packet left it: 30 - 10 = 20.
    EXPECT_FLOAT_EQ(g_currentPoint.x, 20.0f);
    EXPECT_TRUE(utDebugInputManager::KeyWentDown());
    EXPECT_EQ(g_hostLastKeyDown, 'Q');
    ee::IdleWait();
    EXPECT_EQ(Sent().size(), 1u);

    // The frame's end clears what happened and keeps where the pointer is.
    utDebugInputManager::EndFrameProcessing();
    EXPECT_FALSE(utDebugInputManager::KeyWentDown());
    EXPECT_EQ(utDebugInputManager::LastKey(), ' ');
    EXPECT_FLOAT_EQ(g_deltaMouseMotion.x, 0.0f);
    EXPECT_FLOAT_EQ(g_currentPoint.x, 20.0f);
}

TEST_F(utHostCommunicationTest, MessagesSetTheButtonsKeysAndCharacter)
{
    struct Step
    {
        Bytes payload;
        bool leftHeld, leftUp, rightHeld, keyDown, keyUp;
        char last;
    };
    // The steps run in order on one shared state. Type 1 is down, 2 is up and 3 is a character;
    // codes 1 and 2 are the left and right button. Held buttons carry over, so the right one stays
    // true from the second step to the end, while up, down and the character last a single frame.
    const Step steps[] = {
        {{1, 1}, true, false, false, false, false, ' '},
        {{1, 2}, true, false, true, false, false, ' '},
        {{2, 1}, false, true, true, false, false, ' '},
        {{1, '7'}, false, false, true, true, false, ' '},
        {{3, '7'}, false, false, true, false, false, '7'},
        {{2, '7'}, false, false, true, false, true, ' '},
        // A type the link does not know, a cut message and a cut motion change nothing.
        {{9, 1}, false, false, true, false, false, ' '},
        {{1}, false, false, true, false, false, ' '},
        {{4, 1, 0}, false, false, true, false, false, ' '},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::PrintToString(step.payload));
        FromHost(HostPacket(step.payload));
        utHostCommunication::UpdateMouse();
        EXPECT_EQ(utDebugInputManager::LeftMouseCurrentlyPressed(), step.leftHeld);
        EXPECT_EQ(utDebugInputManager::LeftMouseWentUp(), step.leftUp);
        EXPECT_EQ(utDebugInputManager::RightMouseCurrentlyPressed(), step.rightHeld);
        EXPECT_EQ(utDebugInputManager::KeyWentDown(), step.keyDown);
        EXPECT_EQ(g_hostKeyWentUp, step.keyUp);
        EXPECT_EQ(utDebugInputManager::LastKey(), step.last);
        // Even the cut motion {4, 1, 0} must leave the pointer at its start.
        EXPECT_FLOAT_EQ(g_currentPoint.x, -20.0f);
        utDebugInputManager::EndFrameProcessing();
    }
    // No packet began with motion: nothing was answered.
    ee::IdleWait();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(utHostCommunicationTest, AllThreeButtonsPutThePointerAtTheOrigin)
{
    FromHost(HostPacket(Motion(-100, -100)));
    Update();
    // The motion put the pointer at -20 + 100 = 80. The buttons go down in separate frames and
    // none is released, so the check at the top of the loop sees 80 with zero, one and two held;
    // only the third press moves the pointer to 0. This relies on held buttons surviving the
    // frame's end.
    for (uint8_t code : {1, 16, 2})
    {
        EXPECT_FLOAT_EQ(g_currentPoint.x, 80.0f);
        FromHost(HostPacket({1, code}));
        Update();
    }
    EXPECT_FLOAT_EQ(g_currentPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(g_currentPoint.y, 0.0f);
}

TEST_F(utHostCommunicationTest, WithoutTrafficEveryHundredthUpdateSendsTheMessage)
{
    // Draining in each round makes the count belong to that update alone: messages are expected at
    // 100 and 200 and at no other update.
    for (int update = 1; update <= 250; ++update)
    {
        Update();
        const size_t sent = Sent().size();
        EXPECT_EQ(sent, update % 100 == 0 ? 1u : 0u) << update;
    }
}

TEST_F(utHostCommunicationTest, APacketPastTheReceiveBufferIsDroppedWithItsLogLine)
{
    // The packet is 5008 bytes with a truthful length, so only its size can get it refused. Its
    // payload would read as character messages, which is why g_lastKey staying blank shows that
    // none of it was taken.
    FromHost(HostPacket(Bytes(5000, 3)));
    EXPECT_NE(std::string(logBoy.GetText()).find("dnConnection::Deci2Event receive buffer is too small!\n"),
              std::string::npos)
        << logBoy.GetText();
    utHostCommunication::UpdateMouse();
    // Polling empties the log; the next packet is read from the start of the buffer.
    EXPECT_STREQ(logBoy.GetText(), "");
    EXPECT_EQ(g_lastKey, ' ');
    FromHost(HostPacket({3, 'z'}));
    utHostCommunication::UpdateMouse();
    EXPECT_EQ(g_lastKey, 'z');
}

TEST_F(utHostCommunicationTest, APacketWhoseLengthFieldLiesIsDroppedAndLogged)
{
    // The packet really has 10 bytes. Lengths 0 and 7 are less than the header, 11 and 200 more
    // than what arrived. UpdateMouse empties the log, so each round has to find a line of its own.
    for (int length : {0, 7, 11, 200})
    {
        SCOPED_TRACE(length);
        FromHost(HostPacket({3, 'x'}, length));
        EXPECT_NE(std::string(logBoy.GetText()).find("dropped a packet of 10 bytes"), std::string::npos)
            << logBoy.GetText();
        utHostCommunication::UpdateMouse();
        EXPECT_EQ(g_lastKey, ' ');
    }
    // A length field shorter than what arrived is believed: the bytes past it are not read.
    FromHost(HostPacket(Bytes{3, 'y'} + Bytes{3, 'n'}, 10));
    // 12 bytes arrive and the field says 10: the header and {3, 'y'} are read, and {3, 'n'} is
    // left out.
    utHostCommunication::UpdateMouse();
    EXPECT_EQ(g_lastKey, 'y');
}

TEST_F(utHostCommunicationTest, APacketNotTakenIsReplacedByTheNext)
{
    // No update runs between the two deliveries, so 'a' is still waiting when 'b' arrives.
    FromHost(HostPacket({3, 'a'}));
    FromHost(HostPacket({3, 'b'}));
    utHostCommunication::UpdateMouse();
    EXPECT_EQ(g_lastKey, 'b');
}

TEST(utHostCommunicationDeathTest, ASendStuckBehindAnotherEndsInAFatalError)
{
    // The block runs in a child process, so its settings and its open link do not reach other
    // tests. Tracing goes to stderr because that is where EXPECT_DEATH looks for the message. The
    // 1 passed to sceDeci2Close has to be the handle of the link's own socket.
    EXPECT_DEATH(
        {
            hostSettings settings = hostSettings::Current();
            settings.hostLink = hostLinkKind::Loopback;
            settings.trace = hostTraceTarget::Stderr;
            hostSettings::Set(settings);
            deci2Host::Reset();
            dnDECI2_PS2 link(64, 64);
            link.Listen(0xE001);
            const uint8_t byte = 8;
            link.Send(&byte, 1);
            // The socket closed behind the link's back: the first send never finishes.
            sceDeci2Close(1);
            link.Send(&byte, 1);
        },
        "dnDECI2_PS2::Send\\(\\) -- the send before has not finished after 2 seconds");
}

TEST(utHostCommunicationLogTest, TextThatWouldNotFitIsDropped)
{
    // Ten characters and five more make 15, which with the terminator fills all 16. The third text
    // is left out whole rather than cut.
    LogBoy<16> log;
    log.Add("%s", "0123456789");
    log.Add("%d", 12345);
    log.Add("%s", "abcdef");
    EXPECT_STREQ(log.GetText(), "012345678912345");
    EXPECT_STREQ(dnDeci2ErrorText(-12), "invalid deci2 header");
    // A code without a text of its own gets the general one instead of null.
    EXPECT_STREQ(dnDeci2ErrorText(-13), "unknown error code");
}
