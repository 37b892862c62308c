#pragma once
// The message-handler logic that shatters a placed object on command: a message of the object's type
// while it is on screen replaces it by the pieces of one of its prototype's alternative scenes, which
// fall away as debris under "Gib"; off screen the message is ignored and a later one can still do it.

#include "game/incidentals/OV_IncidentalLogic.h"

class ovIncidentalMessageHandlerLogic_GlassDestruction : public ovIncidentalMessageHandlerLogic
{
public:
    using ovIncidentalMessageHandlerLogic::ovIncidentalMessageHandlerLogic;

    // Drawn in the last cull: a scene picked by one draw (none: nothing happens), a piece per child
    // with a free slot (six draws each: spin, then push), the object retired. The type and arguments
    // are not read: the scene matched the type.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, const char* type,
                 const char* arguments) const override;
};
