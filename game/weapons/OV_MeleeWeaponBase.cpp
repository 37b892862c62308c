#include "game/weapons/OV_MeleeWeaponBase.h"

#include "game/weapons/OV_WeaponDamage.h"

ovMeleeWeaponStaticData::~ovMeleeWeaponStaticData()
{
    delete m_damage;
}

bool ovMeleeWeaponStaticData::Serialise(hrSerialiser& s)
{
    if (m_damage == nullptr || m_damage->Serialise(s))
        return true;
    m_damage->SetDefault();
    return false;
}

ovMeleeWeaponBase::~ovMeleeWeaponBase()
{
    delete m_damage;
}

ovMeleeWeaponStaticData* ovMeleeWeaponBase::GetStaticDataStruct()
{
    auto* data = new ovMeleeWeaponStaticData;
    if (m_damage != nullptr)
        data->m_damage = m_damage->GetStaticStruct();
    return data;
}

void ovMeleeWeaponBase::ConstructFromStaticData(ovMeleeWeaponStaticData* data)
{
    if (m_damage != nullptr && data != nullptr)
        m_damage->SetStaticData(data->m_damage);
}
