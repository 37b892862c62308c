// The pools the effect sequences take their pieces from: each class's row of the game's distribution
// table names its own creation method with the pool size the sequences count on.

#include "game/effects/OV_CameraShakeControl.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_MechBossBeginExplodeShockwave.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/effects/OV_MechBossStreakyGlow.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_VivizoreChargeShockwave.h"
#include "game/effects/OV_VivizorePowerupSequence.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/effects/OV_ZuvizInRuinedMesh.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationManager.h"

#include <gtest/gtest.h>

#include <cstring>

// Looks each class up in the distribution table by name, compares the creation method and pool
// size, then calls the method once to see that it makes an idle object.
TEST(ovEffectSequencePoolsTest, EachPieceHasItsOwnPoolOfTheSizeTheSequencesCountOn)
{
    const struct
    {
        // Compared as text with the table's class name, so it must be spelled exactly as it is
        // there.
        const char* name;
        ovScheduledObjectCreationMethod method;
        int32_t count;
    } rows[] = {
        {"ovVolumetricSphereGlowExplosion", &ovVolumetricSphereGlowExplosion::CreationMethod, 5},
        {"ovShockwaveRing", &ovShockwaveRing::CreationMethod, 10},
        {"ovGenericStreakyGlow", &ovGenericStreakyGlow::CreationMethod, 10},
        {"ovMechBossCylinderGlow", &ovMechBossCylinderGlow::CreationMethod, 1},
        {"ovMechBossStreakyGlow", &ovMechBossStreakyGlow::CreationMethod, 1},
        {"ovMechBossRisingCylinder", &ovMechBossRisingCylinder::CreationMethod, 20},
        {"ovMechBossBeginExplodeShockwave", &ovMechBossBeginExplodeShockwave::CreationMethod, 20},
        {"ovZuvizInRuinedMesh", &ovZuvizInRuinedMesh::CreationMethod, 1},
        {"ovCameraShakeControl", &ovCameraShakeControl::CreationMethod, 5},
        {"ovConcentratedPlasmaExplosion", &ovConcentratedPlasmaExplosion::CreationMethod, 1},
        {"ovConcentratedPlasmaExplosionFinalBlast", &ovConcentratedPlasmaExplosionFinalBlast::CreationMethod, 1},
        {"ovConcentratedPlasmaExplosionEscapingRayOfLight",
         &ovConcentratedPlasmaExplosionEscapingRayOfLight::CreationMethod, 1},
        {"ovSimpleIndependentLightingStreamSegment", &ovSimpleIndependentLightingStreamSegment::CreationMethod, 40},
        {"ovVivizorePowerupSequence", &ovVivizorePowerupSequence::CreationMethod, 10},
        {"ovVivizoreChargeShockwave", &ovVivizoreChargeShockwave::CreationMethod, 10},
    };
    // The Zuviz builds its model from its prototype.
    bkAnimationManager::Startup();
    // Registered before the loop, because the creation method of ovZuvizInRuinedMesh is called
    // there and needs it.
    bkAnimationPrototype* zuviz = bkTest::MakePrototype("AnimProto_ZuvizDefeat");
    bkAnimationManager::AddPrototype(zuviz);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        int found = 0;
        for (int32_t i = 0; i < s_ovDefaultScheduledObjectDistributionCount; ++i)
        {
            const ovScheduledObjectDistribution& entry = s_ovDefaultScheduledObjectDistribution[i];
            // The names are C strings, so comparing the pointers would compare addresses and not
            // the text.
            if (std::strcmp(entry.m_classType, row.name) != 0)
                continue;
            // The search goes on after a match, so that a class entered twice is counted twice.
            ++found;
            EXPECT_EQ(entry.m_creationMethod, row.method);
            EXPECT_EQ(entry.m_count, row.count);
        }
        // Fails with 0 for a class the table lacks and with 2 for a duplicate row. As an EXPECT,
        // it lets the remaining classes be checked as well.
        EXPECT_EQ(found, 1);
        // The method makes an object of the class, idle.
        ovScheduledObject* object = row.method();
        // An ASSERT, since the next line uses the object.
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsActive());
        // The object was made by calling the method directly, without an archive, so the test has
        // to delete it.
        delete object;
    }
    // The prototype belongs to the test too. It goes only now, after the last object that could
    // use it has been deleted, and the manager is shut down last.
    delete zuviz;
    bkAnimationManager::Shutdown();
}
