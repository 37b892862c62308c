#pragma once
// The incidental scene that runs during play: its start-up creates every logic object under its
// registration name and registers every streamlined class under its level-data name (the two tables
// that level files rely on), reserves the spare object slots debris is taken from, and connects the
// scene to the game event "Incidental" through which the game sends text messages to the objects.

#include "game/core/OV_Event.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalScene.h"

class dkDatabase;

// Launch tuning of broken scenery's parts, also read by the streamlined destructible objects; fixed
// at start-up.
struct ovDestructoTweakers
{
    // Force box, scaled by the hit strength.
    mlVector3D m_launchForceMin;
    mlVector3D m_launchForceMax;
    // Point box, relative to the part.
    mlVector3D m_launchPointMin;
    mlVector3D m_launchPointMax;
    // Added to every launched part.
    mlVector3D m_liftForce;
};
extern const ovDestructoTweakers g_destructoTweakers;

// Hands the text of each "Incidental" event to its scene; an event without text is ignored.
class ovEventHandler_IncidentalMessage : public ovEventHandler
{
public:
    explicit ovEventHandler_IncidentalMessage(ovIncidentalScene* scene) : m_scene(scene) {}
    void CallBack(const char* eventName, void* data) override;

    ovIncidentalScene* m_scene;
};

// Sends a message ("<type> <arguments>") to the incidental objects; handled before it returns.
void ovSendIncidentalMessage(const char* message);

// One row of the logic table: the name, the kind's list and the maker; a row whose class is not
// built yet has no maker and is passed over.
struct ovIncidentalLogicRegistration
{
    enum Kind : int32_t
    {
        Kind_Cull,
        Kind_Update,
        Kind_Collision,
        Kind_MessageHandler,
    };
    const char* m_name;
    Kind m_kind;
    ovIncidentalLogic* (*m_make)(const char* name);
};

// One row of the streamlined class table: the level-data name, the class and its maker (none: not
// built yet, passed over).
struct ovIncidentalClassRegistration
{
    const char* m_name;
    const ovTypeInfo* m_type;
    ovIncidentalObjectFactory::Maker m_maker;
};

class ovIncidentalSceneInGame : public ovIncidentalScene
{
    SP_DECLARE_TYPE(ovIncidentalSceneInGame)

public:
    static constexpr int c_spareObjects = 64;
    static constexpr int c_logicRows = 51;
    static constexpr int c_classRows = 16;
    static const ovIncidentalLogicRegistration c_logicTable[c_logicRows];
    static const ovIncidentalClassRegistration c_classTable[c_classRows];

    // Without placeholder logics: a name no logic carries gives the object no logic of that kind.
    ovIncidentalSceneInGame() : ovIncidentalScene(false) {}
    // Does not release the handler: Shutdown does.
    ~ovIncidentalSceneInGame() override = default;

    // The world collision's ignore mask noted, the factory started, the logics of the table in order, 64 spare slots, the classes of the table
    // in order, the message handler connected.
    void Startup() override;
    // The handler released, the scene stopped, the factory forgotten, the world collision's ignore
    // mask back as it was at Startup.
    void Shutdown() override;
    // The base's, then the world collision's ignore mask back as it was at Startup: broken level
    // geometry and trains set group bits that must not outlive their objects.
    void DestroyAllObjects() override;
    // The base step, inside execution key 63: a key switched off leaves the objects still.
    void Update() override;

    // The prototypes' textures into the partition's group (once the group is resolved, not again) and
    // their state blocks compiled.
    void ResolvePrototypes() const;
    // Each streamlined object's own state blocks (copied trees, pieces); once after Gather.
    void CompileStreamlinedStateBlocks() const;
    // A handler for this scene waiting on "Incidental"; only when there is none.
    void CreateEvent();
    // The handler withdrawn and deleted; nothing without one.
    void ReleaseEvent();
    const ovEventHandler_IncidentalMessage* EventHandler() const { return m_eventHandler; }

private:
    ovEventHandler_IncidentalMessage* m_eventHandler = nullptr;
    uint32_t m_savedGeometryIgnoreMask = 0;
};
