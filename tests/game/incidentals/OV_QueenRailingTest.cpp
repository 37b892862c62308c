// The Queen's railing: its posts' points tied to their two nearest posts with drawn strengths, the
// swipe's sphere pushing points onto its surface, the springs bringing them back to rest, overloaded
// links wearing out and no longer pulling, posts leaning toward their points, a rail swinging upright
// on its post's last link and thrown as a gib when that breaks, and railings too small or too crowded
// for the network.

#include "tests/game/support/OV_StreamlinedBed.h"

#include "game/incidentals/OV_IncidentalObject_QueenRailing.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace queenRailingTest
{

using Railing = ovIncidentalObjectStreamlined_QueenRailing;
using Element = ovQueenRailingElement;
using Point = ovQueenRailingControlPoint;

struct Piece
{
    const char* name;
    mlVector3D at;
};

// Three posts in a row 2 apart and a rail on the middle one.
const std::vector<Piece> c_row = {{"RailPostV_1", mlVector3D(0, 0, 0)},
                                  {"railpostv_2", mlVector3D(2, 0, 0)},
                                  {"railpostv_3", mlVector3D(2, 2, 0)},
                                  {"rail_1", mlVector3D(2.2f, 0, 0.95f)}};

class ovQueenRailingTest : public ovTest::StreamlinedBed
{
protected:
    Railing& MakeRailing(const std::vector<Piece>& pieces)
    {
        ovIncidentalPrototype prototype;
        m_names.push_back("QueenRailing" + std::to_string(m_names.size()));
        prototype.SetName(m_names.back().c_str());
        prototype.m_scene = new spSceneNode;
        for (const Piece& piece : pieces)
        {
            auto* child = new spSceneNode;
            child->SetName(piece.name);
            child->SetPosition(piece.at);
            child->SetParent(prototype.m_scene, spSceneNode::c_last);
        }
        m_scene->Prototypes().Add(prototype);
        return Make<Railing>("QueenRailing", m_names.back().c_str());
    }
    static void Swipe(Railing& railing, const char* text) { railing.RecieveMessage("DistortQueenRailing", text); }
    static void Settle(Railing& railing)
    {
        for (int steps = 0; !railing.m_settled && steps < 2000; ++steps)
            railing.Update();
    }

    std::vector<std::string> m_names;
};


TEST_F(ovQueenRailingTest, PostsGetPointsAboveThemTiedToTheirTwoNearestPostsWithDrawnStrengths)
{
    const uint32_t seed = 4321;
    shRandom::GetInstance()->Seed(seed);
    shRandomGenerator replay(seed);
    Railing& railing = MakeRailing(c_row);
    ASSERT_EQ(railing.m_elements.size(), 4u);
    ASSERT_EQ(railing.m_controlPoints.size(), 3u);
    EXPECT_TRUE(railing.m_settled);
    const Element& rail = *railing.m_elements[3];
    EXPECT_EQ(rail.m_type, Element::RailingType_Rail);
    EXPECT_EQ(rail.m_controlPoint, nullptr);
    // The rail's nearest post is the middle one, then the third (2.01 against 2.2).
    EXPECT_EQ(rail.m_closestPost1, railing.m_elements[1]);
    EXPECT_EQ(rail.m_closestPost2, railing.m_elements[2]);
    EXPECT_EQ(rail.m_closestRail1, nullptr);

    // Points 0.95 above the posts; the middle post ties to the first, then (equal distance, the
    // earlier wins) the third.
    Point* points[3] = {railing.m_controlPoints[0], railing.m_controlPoints[1], railing.m_controlPoints[2]};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ovTest::Text(points[i]->m_position),
                  ovTest::Text(railing.m_elements[static_cast<size_t>(i)]->m_body.GetPosition() + mlVector3D(0, 0, 0.95f)));
        EXPECT_FLOAT_EQ(points[i]->m_height, 0.95f);
    }
    EXPECT_EQ(points[1]->m_neighbour[0], points[0]);
    EXPECT_EQ(points[1]->m_neighbour[1], points[2]);
    EXPECT_FLOAT_EQ(points[0]->m_restLength[1], std::sqrt(8.0f));
    // One draw per link, in point order; both ends of a link share it.
    const int32_t first = static_cast<int32_t>(replay.Get() * 15 / 65536) + 5;  // 0 - 1
    const int32_t second = static_cast<int32_t>(replay.Get() * 15 / 65536) + 5; // 0 - 2
    const int32_t third = static_cast<int32_t>(replay.Get() * 15 / 65536) + 5;  // 1 - 2
    EXPECT_EQ(points[0]->m_linkStrength[0], first);
    EXPECT_EQ(points[1]->m_linkStrength[0], first);
    EXPECT_EQ(points[0]->m_linkStrength[1], second);
    EXPECT_EQ(points[2]->m_linkStrength[1], second);
    EXPECT_EQ(points[1]->m_linkStrength[1], third);
    EXPECT_EQ(points[2]->m_linkStrength[0], third);
    for (const Point* p : points)
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_GE(p->m_linkStrength[i], 5);
            EXPECT_LE(p->m_linkStrength[i], 19);
            EXPECT_EQ(p->m_linkStrengthNow[i], p->m_linkStrength[i]);
        }
}

TEST_F(ovQueenRailingTest, OnlyASwipeReachingAPointUnsettlesTheRailing)
{
    Railing& railing = MakeRailing(c_row);
    const mlVector3D before = railing.m_controlPoints[0]->m_position;
    const struct
    {
        const char* message;
        const char* text;
    } missing[] = {
        {"DistortQueenRailing", "0 0 5 1"},
        {"DistortQueenRailing", "0 0 0.95 0"},
        // Exactly at the centre: no way out.
        {"DistortQueenRailing", "0 0 0.95 1"},
        {"DistortQueenRailing", ""},
        {"DistortQueenRailing", "not numbers at all"},
        {"OtherMessage", "0 0 1 3"},
    };
    for (const auto& c : missing)
    {
        railing.RecieveMessage(c.message, c.text);
        EXPECT_TRUE(railing.m_settled) << c.message << " " << c.text;
    }
    EXPECT_EQ(ovTest::Text(railing.m_controlPoints[0]->m_position), ovTest::Text(before));

    // Blank-separated, case ignored: the point 0.5 from the centre goes onto the sphere of 1.5.
    railing.RecieveMessage("distortqueenrailing", "  -0.5   0  0.95 1.5");
    EXPECT_FALSE(railing.m_settled);
    EXPECT_EQ(ovTest::Text(railing.m_controlPoints[0]->m_position), ovTest::Text(mlVector3D(1.0f, 0, 0.95f)));
    // The springs bring it back and the railing settles again; the post leaned toward its point on
    // the way.
    bool leaned = false;
    int steps = 0;
    while (!railing.m_settled && steps < 2000)
    {
        railing.Update();
        ++steps;
        const Element& post = *railing.m_elements[0];
        const mlVector3D up = post.m_body.GetOrientation().TransformVector(mlVector3D(0, 0, 1));
        mlVector3D towards = post.m_controlPoint->m_position - post.m_body.GetPosition();
        towards.Normalise();
        if (!post.m_controlPoint->m_atRest)
        {
            EXPECT_NEAR((up - towards).Magnitude(), 0.0f, 1e-3f) << steps;
            leaned = leaned || up.x > 0.1f;
        }
    }
    EXPECT_TRUE(railing.m_settled);
    EXPECT_TRUE(leaned);
    EXPECT_LT(steps, 2000);
    for (const Point* p : railing.m_controlPoints)
        EXPECT_LT(p->m_velocity.MagnitudeSquared(), 0.0625f);
}

TEST_F(ovQueenRailingTest, AnOverloadedLinkWearsOneAStepAndStopsPullingAfterReachingZero)
{
    Railing& railing = MakeRailing(c_row);
    Point& first = *railing.m_controlPoints[0];
    Point& middle = *railing.m_controlPoints[1];
    // The first point's link to the middle at strength 2; its other link broken.
    first.m_linkStrength[0] = first.m_linkStrengthNow[0] = 2;
    first.m_linkStrength[1] = first.m_linkStrengthNow[1] = 0;
    // Pushed 3 away from the middle: 40 x 1 stretch, far above the overload.
    Swipe(railing, "2 0 0.95 3");
    ASSERT_FALSE(railing.m_settled);
    railing.Update();
    EXPECT_EQ(first.m_linkStrength[0], 1);
    railing.Update();
    EXPECT_EQ(first.m_linkStrength[0], 0);
    // The next step: only the anchor and the damping act on the first point.
    const float dt = c_step;
    const mlVector3D p = first.m_position;
    const mlVector3D v = first.m_velocity;
    const mlVector3D anchor = first.m_element->m_body.GetPosition() + mlVector3D(0, 0, 0.95f);
    const mlVector3D force = (p - anchor) * -40.0f + v * -3.0f;
    railing.Update();
    EXPECT_LT((first.m_velocity - (v + force * dt)).Magnitude(), 1e-4f);
    EXPECT_LT((first.m_position - (p + v * dt + force * (0.5f * dt * dt))).Magnitude(), 1e-4f);
    EXPECT_EQ(first.m_linkStrength[0], 0);
    // The middle's own end of that link is counted apart.
    EXPECT_GT(middle.m_linkStrength[0], 0);
}

TEST_F(ovQueenRailingTest, ARailSwingsUprightOnItsPostsLastLinkAndIsThrownInTheStepItBreaks)
{
    Railing& railing = MakeRailing(c_row);
    Element& rail = *railing.m_elements[3];
    Point& middle = *railing.m_controlPoints[1];
    // The middle post's link to the first is gone, its link to the third (toward +y) holds.
    middle.m_linkStrength[0] = middle.m_linkStrengthNow[0] = 0;
    middle.m_linkStrength[1] = middle.m_linkStrengthNow[1] = 1;
    railing.m_controlPoints[0]->m_linkStrength[0] = railing.m_controlPoints[0]->m_linkStrengthNow[0] = 0;
    Swipe(railing, "2 -0.3 0.95 0.35");
    railing.Update();
    ASSERT_TRUE(rail.m_attached);
    // Riding 0.95 up its post's axis, its X axis turned level toward the third post's point.
    const Element& post = *railing.m_elements[1];
    EXPECT_EQ(ovTest::Text(rail.m_body.GetPosition()),
              ovTest::Text(post.m_body.GetPosition() +
                           post.m_body.GetOrientation().TransformVector(mlVector3D(0, 0, 0.95f))));
    mlVector3D towards = railing.m_controlPoints[2]->m_position - middle.m_position;
    towards.z = 0.0f;
    towards.Normalise();
    const mlVector3D x = rail.m_body.GetOrientation().TransformVector(mlVector3D(1, 0, 0));
    EXPECT_LT((x - towards).Magnitude(), 1e-3f);
    EXPECT_NEAR(rail.m_body.GetOrientation().TransformVector(mlVector3D(0, 0, 1)).z, 1.0f, 1e-4f);
    EXPECT_EQ(ActiveObjects(), 0);

    // The third point pushed far off: the last link overloads to 0 and the rail goes in that step.
    Swipe(railing, "2.5 -1 0.95 4");
    railing.Update();
    EXPECT_EQ(middle.m_linkStrength[1], 0);
    EXPECT_FALSE(rail.m_attached);
    ASSERT_EQ(ActiveObjects(), 1);
    const ovIncidentalObject& gib = *m_scene->Object(0);
    EXPECT_EQ(gib.m_sceneNode, rail.m_node);
    EXPECT_EQ(gib.m_updaterIndex, m_scene->LogicSet().FindUpdater("Gib"));
    EXPECT_EQ(gib.m_cullerIndex, m_scene->LogicSet().FindCuller("Normal"));
    EXPECT_EQ(gib.m_body.GetMaximumVelocity(), 100.0f);
    // Lifted by 100 against a mass of 1, integrated once.
    EXPECT_GT(gib.m_body.GetVelocity().z, 2.0f);
    // Never attached again.
    Swipe(railing, "2.5 -1 0.95 4");
    Settle(railing);
    EXPECT_TRUE(railing.m_settled);
    EXPECT_FALSE(rail.m_attached);
    EXPECT_EQ(ActiveObjects(), 1);
}

TEST_F(ovQueenRailingTest, SmallCrowdedOrFullRailingsStaySound)
{
    // No posts: no points, settled for good.
    Railing& rails = MakeRailing({{"rail_1", mlVector3D(0, 0, 0)}, {"rail_2", mlVector3D(1, 0, 0)}});
    EXPECT_TRUE(rails.m_controlPoints.empty());
    Swipe(rails, "0 0 0 10");
    EXPECT_TRUE(rails.m_settled);

    // One post: its rail has no links to keep and is thrown at the first moving step, pushed only by
    // the one point there is.
    Railing& lone = MakeRailing({{"railpostv_1", mlVector3D(0, 0, 0)}, {"rail_1", mlVector3D(0.2f, 0, 0.95f)}});
    Swipe(lone, "0.3 0 0.95 0.5");
    lone.Update();
    EXPECT_FALSE(lone.m_elements[1]->m_attached);
    EXPECT_EQ(ActiveObjects(), 1);

    // Two posts in one place: a link of zero length pulls neither way.
    Railing& stacked = MakeRailing({{"railpostv_1", mlVector3D(5, 0, 0)}, {"railpostv_2", mlVector3D(5, 0, 0)},
                                    {"railpostv_3", mlVector3D(7, 0, 0)}});
    Swipe(stacked, "5.2 0 0.95 0.5");
    for (int i = 0; i < 20; ++i)
        stacked.Update();
    for (const Point* p : stacked.m_controlPoints)
        EXPECT_TRUE(std::isfinite(p->m_position.x) && std::isfinite(p->m_position.z));

    // No free object: the rail of a broken post just leaves the railing.
    const int capacity = m_scene->ObjectCapacity();
    while (m_scene->CreateObject(false) != nullptr)
    {
    }
    Railing& full = MakeRailing({{"railpostv_1", mlVector3D(0, 9, 0)}, {"rail_1", mlVector3D(0.2f, 9, 0.95f)}});
    Swipe(full, "0.3 9 0.95 0.5");
    full.Update();
    EXPECT_FALSE(full.m_elements[1]->m_attached);
    EXPECT_EQ(ActiveObjects(), capacity);
}

} // namespace queenRailingTest
