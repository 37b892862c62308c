/*
 * Collects the values a creature starts with from its placement object. The constructor reads the
 * common fields, and the setters add numbered elements to one integer map that booleans and
 * integers share. An element whose source field is missing is not written, which lets the getters
 * fall back on their caller's default.
 */
#include "game/creatures/OV_InitialCreatureData.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"

#include <vector>

ovInitialCreatureData::ovInitialCreatureData(const dkObject* object)
{
    // The member initialisers already hold the defaults, so nothing is left to do.
    if (object == nullptr)
        return;
    m_position = ovScriptRoutines::ovGetMarrowData(*object, ovCreatureDB::c_positionName.c_str(), mlVector3DZero);
    m_orientation = ovScriptRoutines::ovGetMarrowData(*object, ovCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
    m_placementId = object->GetId();
    // Command nodes carry "Generate" and "Health" for other ends.
    if (object->GetTypeName() == "CommandNode")
        return;
    m_generate = ovScriptRoutines::ovGetMarrowData(*object, ovCreatureDB::c_generateName.c_str(), false);
    m_health = ovScriptRoutines::ovGetMarrowData(*object, ovCreatureDB::c_healthName.c_str(), c_defaultHealth);
}

void ovInitialCreatureData::SetBool(DataElement element, const dkObject& object, const kswString& field)
{
    // Without the field, a value set earlier stays as it was.
    if (dkData* data = object.GetData(field))
        m_elements[element] = data->GetDataBool() ? 1 : 0;
}

bool ovInitialCreatureData::GetBool(DataElement element, bool defaultValue) const
{
    auto found = m_elements.find(element);
    // Compares with 1 instead of testing for non-zero: an element holding 2 gives false, even when
    // the default is true.
    return found != m_elements.end() ? found->second == 1 : defaultValue;
}

void ovInitialCreatureData::SetInteger(DataElement element, const dkObject& object, const kswString& field)
{
    // Tested first because the fallback of 0 below would otherwise be stored and hide the default
    // passed to GetInteger.
    if (object.GetData(field) != nullptr)
        m_elements[element] = ovScriptRoutines::ovGetMarrowData(object, field.c_str(), 0);
}

void ovInitialCreatureData::SetIntegerViaLinkID(DataElement element, const dkObject& object, const kswString& field)
{
    dkData* data = object.GetData(field);
    if (data == nullptr)
        return;
    // The field can exist and still link to nothing.
    if (const dkObject* linked = data->GetDataLink())
        m_elements[element] = linked->GetId();
}

void ovInitialCreatureData::SetIntegerViaFirstLinkID(DataElement element, const dkObject& object,
                                                     const kswString& field)
{
    std::vector<int> ids;
    // The count guards ids[0]; later links in the list are ignored.
    if (ovScriptRoutines::CreateLinkArray(ids, object, field.c_str()) > 0)
        m_elements[element] = ids[0];
}

int ovInitialCreatureData::GetInteger(DataElement element, int defaultValue) const
{
    auto found = m_elements.find(element);
    return found != m_elements.end() ? found->second : defaultValue;
}
