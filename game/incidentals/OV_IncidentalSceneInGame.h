#pragma once
// The incidental scene that runs during play. The catalogue of logics and streamlined classes, the
// spare object slots, the resolution of the prototypes' textures, the gathering of the level's objects
// and the "Incidental" message event are not built yet: those calls do nothing here.

#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalScene.h"

class dkDatabase;

class ovIncidentalSceneInGame : public ovIncidentalScene
{
    SP_DECLARE_TYPE(ovIncidentalSceneInGame)

public:
    // Without placeholder logics: a name no logic carries gives the object no logic of that kind.
    ovIncidentalSceneInGame() : ovIncidentalScene(false) {}
    ~ovIncidentalSceneInGame() override = default;

    void Startup() override { ovIncidentalScene::Startup(); }
    // Stops the scene and forgets the streamlined classes.
    void Shutdown() override
    {
        ovIncidentalScene::Shutdown();
        ovIncidentalObjectFactory::Shutdown();
    }

    void ResolvePrototypes() const {}
    void Gather(dkDatabase&) {}
    void CreateEvent() {}
    void ReleaseEvent() {}
};
