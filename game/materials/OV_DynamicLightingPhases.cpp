// The two start-up phases of the dynamic lighting control.

#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_QuadricLightingMaterial.h"
#include "game/materials/OV_StationaryPointLightSource.h"

#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Directory.h"

namespace
{

// On this sub-level phase one makes eight behaviours for each pooled domain instead of four.
constexpr int c_subLevelWithManyAlienLights = 27;

// The domains that get pooled point lights, in the order they get them.
constexpr ovDynamicLightingDomain c_pointLightDomains[] = {
    ovDynamicLightingDomain_Background, ovDynamicLightingDomain_Creatures,
    ovDynamicLightingDomain_PlayerCharacter, ovDynamicLightingDomain_MutantBossBackground,
    ovDynamicLightingDomain_QueenBoss};

// The mask is 2 | 4 | 8 = 14. Phase one puts both the point and the directional lights of these
// domains into quadric mode, and phase two gives them one shared database and one shared
// stationary set.
constexpr int c_characterDomains = ovDynamicLightingDomain_PlayerCharacter |
                                   ovDynamicLightingDomain_Creatures | ovDynamicLightingDomain_QueenBoss;

} // namespace

spLightingResponseQuadric ovDefaultLightingResponse()
{
    mlVector3D direction(0.0f, 0.5f, -1.0f);
    // The vector is about 1.118 long; normalised it becomes roughly (0, 0.447, -0.894).
    direction.Normalise();
    return ovLightingResponseQuadric_HardDirectionalLight(direction, spColor(0.8f, 0.8f, 1.0f, 0.0f)) +
           ovLightingResponseQuadric_Ambient(spColor(0.175f, 0.175f, 0.175f, 0.0f));
}

// The instance is dereferenced without a test, so the control must exist before this runs. What is
// attached here belongs to the control afterwards.
void ovInitialiseDynamicLighting_PhaseOne()
{
    ovDynamicLightingControl& control = *ovDynamicLightingControl::s_instance;
    // This domain is not in c_pointLightDomains, so the loop below attaches no pooled light to it.
    control.SetPointLightSourceMode(ovDynamicLightingControl::PointLightSourceMode_Material,
                                    ovDynamicLightingDomain_QueenBossBackground, 1);

    // The ambience takes the last number of the loop: 3 of 0 to 3 normally, 7 of 0 to 7 on the
    // special sub-level. Both values must grow by the same amount, or no behaviour would match the
    // ambience number.
    ovMainPointLightSourceBehaviour_Ambient = 3;
    int count = 4;
    if (ovMetaGameTransientData::GetSubLevel() == c_subLevelWithManyAlienLights)
    {
        ovMainPointLightSourceBehaviour_Ambient += 4;
        count += 4;
    }
    // Each number is handed to all five domains before the next one starts. A domain ends up with
    // three point lights and one ambience, or seven and one on the special sub-level.
    for (int number = 0; number < count; ++number)
        for (ovDynamicLightingDomain domain : c_pointLightDomains)
        {
            ovMultiPointLightSourceBehaviour* behaviour = new ovMultiPointLightSourceBehaviour(-1);
            if (number == ovMainPointLightSourceBehaviour_Ambient)
            {
                // The cast picks the ambience overload. Without it the call would resolve to the
                // point-light overload, the closer base class, and the domain would get no
                // ambience.
                control.AttachBehaviour(domain, static_cast<ovDynamicLightAmbienceBehaviour&>(*behaviour));
                continue;
            }
            // Numbers 0 and 1 keep the mix mode they were constructed with; the ambience has
            // already left the loop body and keeps its own too.
            if (number >= 2)
                behaviour->SetMixMode(ovMultiPointLightSourceBehaviour::MixMode_Latest);
            control.AttachBehaviour(domain, static_cast<ovDynamicPointLightBehaviour&>(*behaviour));
        }

    control.SetPointLightSourceMode(ovDynamicLightingControl::PointLightSourceMode_Quadric,
                                    c_characterDomains, count);
    // The layer count equals the number of pooled point lights, 3 or 7, because the ambience is
    // not drawn as a layer. Seven fits the nine layers of the single-pass mode but would exceed
    // the four of the two-pass mode.
    control.SetPointLightSourceMode(ovDynamicLightingControl::PointLightSourceMode_AttenuationSinglePass,
                                    ovDynamicLightingDomain_Background,
                                    ovMainPointLightSourceBehaviour_Ambient);
    control.SetPointLightSourceMode(ovDynamicLightingControl::PointLightSourceMode_Material,
                                    ovDynamicLightingDomain_MutantBossBackground, 1);
    control.SetDirectionalLightSourceMode(ovDynamicLightingControl::DirectionalLightSourceMode_Quadric,
                                          c_characterDomains);
    control.SetDirectionalLightSourceMode(ovDynamicLightingControl::DirectionalLightSourceMode_Quadric,
                                          ovDynamicLightingDomain_FullAmbientDomain);

    // The full ambient domain gets fixed lighting: a weak grey ambience and one grey directional
    // light along negative z, folded into a quadric by the mode set above.
    ovConstantAmbient* ambient =
        new ovConstantAmbient(spColor(0.05f, 0.05f, 0.05f, 1.0f), 1.0f, "FullAmbient");
    control.AttachBehaviour(ovDynamicLightingDomain_FullAmbientDomain,
                            static_cast<ovDynamicLightAmbienceBehaviour&>(*ambient));
    spDeviceLight state;
    state.m_type = spDeviceLightType_Directional;
    state.m_direction = mlVector4D(0.0f, 0.0f, -1.0f, 0.0f);
    state.m_position = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
    state.m_colour = spColor(0.8f, 0.8f, 0.8f, 0.0f);
    ovConstantLight* light = new ovConstantLight(state, "FullAmbientLight");
    control.AttachBehaviour(ovDynamicLightingDomain_FullAmbientDomain,
                            static_cast<ovDynamicLightBehaviour&>(*light));
}

// Loads the sub-level's baked data if there is any and fills each missing piece separately, so a
// file holding only one of the two nodes still supplies that one.
void ovInitialiseDynamicLighting_PhaseTwo()
{
    ovDynamicLightingControl& control = *ovDynamicLightingControl::s_instance;
    kswString directory;
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    // The scene file is named without a path, so its directory must be current during the load.
    // The matching Pop comes after the load on every path, whether or not a tree was found.
    hrDirectory::Push(directory);
    ovIrradianceDatabase* database = nullptr;
    ovStationaryPointLightSourceSet* set = nullptr;
    if (spSceneNode* tree = spSceneManager::LoadSceneNode("IrradianceDatabase", spSceneFileFormat_Binary))
    {
        database = ovFindFirstNodeOfType<ovIrradianceDatabase>(*tree);
        set = ovFindFirstNodeOfType<ovStationaryPointLightSourceSet>(*tree);
        // Both nodes are taken out of the tree first, so that deleting the rest does not take them
        // along.
        if (database != nullptr)
            database->SetParent(nullptr, 0);
        if (set != nullptr)
            set->SetParent(nullptr, 0);
        // The root may itself be one of the two nodes found; it is then still needed and must not
        // be deleted.
        if (tree != database && tree != set)
            delete tree;
    }
    hrDirectory::Pop();
    if (set == nullptr)
        set = new ovStationaryPointLightSourceSet;
    if (database == nullptr)
        database = ovCreateConstantIrradianceDatabase(ovDefaultLightingResponse());
    // Three domains share the same database through two calls. The control deletes each distinct
    // object once, so sharing the pointer is allowed.
    control.SetIrradianceDatabase(ovDynamicLightingDomain_Creatures | ovDynamicLightingDomain_QueenBoss,
                                  database);
    control.SetIrradianceDatabase(ovDynamicLightingDomain_PlayerCharacter, database);
    control.SetStaticPointLightSourceSet(c_characterDomains, set);
}
