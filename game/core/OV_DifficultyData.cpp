/*
 * Keeps one strength per listed creature type in two parallel lists and turns it, on request, into
 * speed, health and clip-size factors through interval functions. Initialise builds the lists and
 * sets the functions' points; without lists, changes by type do nothing and strengths read as
 * normal. The three scale getters go through GetStrength and cache nothing, so a change shows at
 * the next query. An ovDifficultyChanger reads its values once from its placement, and its Update
 * calls Apply when its activation fires; s_lastChanger keeps the same changer from applying twice
 * in a row.
 */
#include "game/core/OV_DifficultyData.h"

#include "game/creatures/OV_CreatureActivation.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/kinds/OV_CreatureDezuzuz2.h"
#include "game/creatures/kinds/OV_CreatureKelortian2.h"
#include "game/creatures/kinds/OV_CreatureMulkoran.h"
#include "game/creatures/kinds/OV_CreatureRedZoror.h"
#include "game/creatures/kinds/OV_CreatureRiduri2.h"
#include "game/creatures/kinds/OV_CreatureRottermite2.h"
#include "game/creatures/kinds/OV_CreatureRottermiteBlack2.h"
#include "game/creatures/kinds/OV_CreatureRuvazuva2.h"
#include "game/creatures/kinds/OV_CreatureSharkGuy.h"
#include "game/creatures/kinds/OV_CreatureVivizore2.h"
#include "game/creatures/kinds/OV_CreatureZevodivivu.h"
#include "game/creatures/kinds/OV_CreatureZoror2.h"
#include "game/enemies/OV_EnemyCreatures.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"

#include "support/KSW_Trace.h"
#include "support/UT_IntervalRelationship.h"

int32_t ovDifficultyData::s_simAttackingCreatures = 50;
// The value is given in the class; this definition gives the constant storage, so it can also be
// bound to a reference.
const int32_t ovDifficultyData::s_maxAttackingCreatures;
const ovDifficultyChanger* ovDifficultyData::s_lastChanger = nullptr;
std::vector<const ovTypeInfo*>* ovDifficultyData::s_creatureTypes = nullptr;
std::vector<int32_t>* ovDifficultyData::s_creatureStrengths = nullptr;
// The constructor arguments match the number of points Initialise sets: three here, two for health
// and clip size.
utIntervalRelationship ovDifficultyData::s_strengthSpeedFunction(3);
utIntervalRelationship ovDifficultyData::s_strengthHealthFunction(2);
utIntervalRelationship ovDifficultyData::s_strengthClipSizeFunction(2);

namespace
{

constexpr int c_minStrength = 0;
constexpr int c_maxStrength = 100;
constexpr float c_minHealthScale = 0.1f;

// The types with a strength, in list order.
const ovTypeInfo* const c_types[ovDifficultyData::c_typeCount] = {
    OV_TYPEID(ovCreatureRiduri2),     OV_TYPEID(ovCreatureDezuzuz2),         OV_TYPEID(ovCreatureZoror2),
    OV_TYPEID(ovCreatureRedZoror),    OV_TYPEID(ovCreatureMulkoran),         OV_TYPEID(ovCreatureVivizore2),
    OV_TYPEID(ovCreatureRuvazuva2),   OV_TYPEID(ovCreatureKelortian2),       OV_TYPEID(ovCreatureZevodivivu),
    OV_TYPEID(ovCreatureRottermite2), OV_TYPEID(ovCreatureRottermiteBlack2), OV_TYPEID(ovCreatureDrepp),
    OV_TYPEID(ovCreatureEnthoran),    OV_TYPEID(ovCreatureBlueRiduri),       OV_TYPEID(ovCreatureShnoova),
    OV_TYPEID(ovCreatureHoverDroid),  OV_TYPEID(ovCreaturePlantGuy),         OV_TYPEID(ovCreatureZudured),
    OV_TYPEID(ovCreatureSharkGuy),    OV_TYPEID(ovCreatureCornFace),         OV_TYPEID(ovCreatureDogPoop),
    OV_TYPEID(ovCreatureBrainoid),
};

// The types an absolute changer puts back to 50 (a relative one leaves them).
const ovTypeInfo* const c_unnamedTypes[15] = {
    OV_TYPEID(ovCreatureZoror2),      OV_TYPEID(ovCreatureRedZoror),         OV_TYPEID(ovCreatureVivizore2),
    OV_TYPEID(ovCreatureRuvazuva2),   OV_TYPEID(ovCreatureKelortian2),       OV_TYPEID(ovCreatureZevodivivu),
    OV_TYPEID(ovCreatureRottermite2), OV_TYPEID(ovCreatureRottermiteBlack2), OV_TYPEID(ovCreatureDrepp),
    OV_TYPEID(ovCreatureEnthoran),    OV_TYPEID(ovCreatureBlueRiduri),       OV_TYPEID(ovCreatureHoverDroid),
    OV_TYPEID(ovCreaturePlantGuy),    OV_TYPEID(ovCreatureSharkGuy),         OV_TYPEID(ovCreatureBrainoid),
};

} // namespace

void ovDifficultyData::Initialise()
{
    s_creatureTypes = new std::vector<const ovTypeInfo*>;
    s_creatureStrengths = new std::vector<int32_t>;
    // The speed function bends at normal strength: the 50 steps below cost 0.25, the 50 above add
    // 1.0. Strength 25 gives 0.875, strength 75 gives 1.5.
    s_strengthSpeedFunction.SetPoint(0, 0, 0.75f);
    s_strengthSpeedFunction.SetPoint(1, 50, 1.0f);
    s_strengthSpeedFunction.SetPoint(2, 100, 2.0f);
    // Health and clip size run straight from 0.0 to 2.0, so strength 50 gives 1.0 and leaves the
    // base value unscaled.
    s_strengthHealthFunction.SetPoint(0, 0, 0.0f);
    s_strengthHealthFunction.SetPoint(1, 100, 2.0f);
    s_strengthClipSizeFunction.SetPoint(0, 0, 0.0f);
    s_strengthClipSizeFunction.SetPoint(1, 100, 2.0f);
    for (const ovTypeInfo* type : c_types)
    {
        // Both lists grow together, so an index found in s_creatureTypes also fits
        // s_creatureStrengths. An entry added to one needs its partner in the other.
        s_creatureTypes->push_back(type);
        s_creatureStrengths->push_back(c_normalStrength);
    }
    s_simAttackingCreatures = 50;
}

void ovDifficultyData::Deinitialise()
{
    // The pointers go back to null because the lookups test them: a late query then gets normal
    // strength instead of reading freed memory.
    delete s_creatureTypes;
    s_creatureTypes = nullptr;
    delete s_creatureStrengths;
    s_creatureStrengths = nullptr;
}

int ovDifficultyData::GetIndexOfCreatureType(const ovTypeInfo* type)
{
    if (s_creatureTypes == nullptr || type == nullptr)
        return -1;
    // Compares the type objects with their operator==, not their addresses.
    for (size_t i = 0; i < s_creatureTypes->size(); ++i)
        if (*(*s_creatureTypes)[i] == *type)
            return static_cast<int>(i);
    return -1;
}

void ovDifficultyData::SetCreatureStrength(const ovTypeInfo* type, int value, bool relative)
{
    int index = GetIndexOfCreatureType(type);
    if (index < 0)
        return;
    // A reference into the list, so the assignment below stores the result. With 90 stored, a
    // relative 30 gives 120 and is kept as 100; an absolute -5 is kept as 0.
    int32_t& strength = (*s_creatureStrengths)[static_cast<size_t>(index)];
    // Added in 64 bits so a large delta clamps instead of wrapping.
    int64_t changed = relative ? static_cast<int64_t>(strength) + value : value;
    strength = changed < c_minStrength   ? c_minStrength
               : changed > c_maxStrength ? c_maxStrength
                                         : static_cast<int32_t>(changed);
}

// Clamping drops the excess, so the opposite call need not restore the old values: 10 changed by
// -30 becomes 0, and +30 then makes it 30. The attacker count shifts even when there are no lists.
void ovDifficultyData::ChangeAllRelative(int strengthDelta, int simultaneousDelta)
{
    if (s_creatureStrengths != nullptr)
        for (size_t i = 0; i < s_creatureStrengths->size(); ++i)
        {
            int64_t changed = static_cast<int64_t>((*s_creatureStrengths)[i]) + strengthDelta;
            (*s_creatureStrengths)[i] = changed < c_minStrength   ? c_minStrength
                                        : changed > c_maxStrength ? c_maxStrength
                                                                  : static_cast<int32_t>(changed);
        }
    s_simAttackingCreatures += simultaneousDelta;
}

int ovDifficultyData::GetStrength(const ovCreatureBase* creature)
{
    // A null creature takes the same path as an unlisted one: index -1, then strength 50, for
    // which all three functions give 1.0.
    int index = creature != nullptr ? GetIndexOfCreatureType(creature->GetTypeInfo()) : -1;
    if (index < 0 || s_creatureStrengths == nullptr)
        return c_normalStrength;
    return (*s_creatureStrengths)[static_cast<size_t>(index)];
}

float ovDifficultyData::GetSpeedScale(const ovCreatureBase* creature)
{
    float value = 0.0f;
    // Stored strengths are clamped to 0..100 and the keys span the same range, so a listed
    // creature always gets a value from the function.
    if (!s_strengthSpeedFunction.Evaluate(GetStrength(creature), value))
        return 0.0f;
    return value;
}

float ovDifficultyData::GetHealthScale(const ovCreatureBase* creature)
{
    float value = c_minHealthScale;
    if (!s_strengthHealthFunction.Evaluate(GetStrength(creature), value))
        return c_minHealthScale;
    // Strength 3 evaluates to 0.06 and is raised to 0.1; above strength 5 the function's own value
    // counts.
    return value < c_minHealthScale ? c_minHealthScale : value;
}

int ovDifficultyData::GetClipSize(const ovCreatureBase* creature, int baseClipSize)
{
    float factor = 0.0f;
    if (!s_strengthClipSizeFunction.Evaluate(GetStrength(creature), factor))
        factor = 0.0f;
    // The cast drops the fraction: a base of 5 at strength 25 gives 2.5 and so 2. A base of 1
    // gives 0 there, which the next line lifts to 1.
    int clipSize = static_cast<int>(static_cast<float>(baseClipSize) * factor);
    return clipSize <= 0 ? 1 : clipSize;
}

ovDifficultyChanger::ovDifficultyChanger(const dkObject* placement)
    : ovCreatureBase(placement), m_activation(new ovCreatureActivation(placement))
{
    // The placement must not be null. m_activation, made from it above, belongs to this object
    // until the destructor.
    const dkObject& object = *placement;
    dkData* absolute = object.GetData("AbsoluteChange");
    m_isRelative = absolute != nullptr && !absolute->GetDataBool();
    // Has to follow m_isRelative. A strength the placement leaves out then adds 0 in relative mode
    // and sets normal in absolute mode.
    int32_t strengthDefault = m_isRelative ? 0 : ovDifficultyData::c_normalStrength;
    // The default does not depend on the mode, because Apply replaces the attacker count even for
    // a relative changer.
    m_simultaneousAttacks = ovScriptRoutines::ovGetMarrowData(object, "SimultaneousAttacks", 50);
    m_strengthCornFace = ovScriptRoutines::ovGetMarrowData(object, "strengthCornFace", strengthDefault);
    m_strengthDogPoop = ovScriptRoutines::ovGetMarrowData(object, "strengthDogPoop", strengthDefault);
    m_strengthMulkoran = ovScriptRoutines::ovGetMarrowData(object, "strengthMulkoran", strengthDefault);
    m_strengthRiduri = ovScriptRoutines::ovGetMarrowData(object, "strengthRiduri", strengthDefault);
    m_strengthZudured = ovScriptRoutines::ovGetMarrowData(object, "strengthZudured", strengthDefault);
    m_strengthShnoova = ovScriptRoutines::ovGetMarrowData(object, "strengthShnoova", strengthDefault);
    m_strengthDezuzuz = ovScriptRoutines::ovGetMarrowData(object, "strengthDezuzuz", strengthDefault);
}

ovDifficultyChanger::~ovDifficultyChanger()
{
    delete m_activation;
    if (ovDifficultyData::s_lastChanger == this)
        ovDifficultyData::s_lastChanger = nullptr;
}

void ovDifficultyChanger::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    m_activation->Initialise(this, false, 0.0f, 0.0f);
}

void ovDifficultyChanger::Update(float dt)
{
    // Once another changer has applied, the flag is cleared so that this one can fire again at its
    // next activation.
    if (ovDifficultyData::s_lastChanger != this)
        m_activation->SetHasBeenActivated(false);
    m_activation->Update(dt);
    // The flag can stay set over many updates. Apply returns at once after the first, so relative
    // strengths are added once per activation and not once per frame.
    if (m_activation->HasBeenActivated())
    {
        Apply();
        m_activation->SetHasBeenActivated(true);
    }
}

void ovDifficultyChanger::Reset()
{
    // Strengths already applied and s_lastChanger stay as they are, so a changer that applied last
    // still counts as last after a reset.
    m_activation->Uninitialise();
    SetStatus(StatusInactive, false);
}

void ovDifficultyChanger::Apply()
{
    // Blocks only an immediate repeat: relative changers applied in the order A, B, A add A's
    // strengths twice.
    if (ovDifficultyData::s_lastChanger == this)
        return;
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureRiduri2), m_strengthRiduri, m_isRelative);
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureDezuzuz2), m_strengthDezuzuz, m_isRelative);
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureMulkoran), m_strengthMulkoran, m_isRelative);
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureShnoova), m_strengthShnoova, m_isRelative);
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureCornFace), m_strengthCornFace, m_isRelative);
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureDogPoop), m_strengthDogPoop, m_isRelative);
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureZudured), m_strengthZudured, m_isRelative);
    // With the seven types above, these 15 cover all 22. In absolute mode the outcome therefore
    // does not depend on earlier changers; in relative mode adding 0 changes nothing.
    for (const ovTypeInfo* type : c_unnamedTypes)
        ovDifficultyData::SetCreatureStrength(type, m_isRelative ? 0 : ovDifficultyData::c_normalStrength,
                                              m_isRelative);
    ovDifficultyData::s_simAttackingCreatures = m_simultaneousAttacks;
    ovDifficultyData::s_lastChanger = this;
    kswTraceOutput("ovDifficultyChanger (Marrow ID: %d) applied: %d simultaneous attacks\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(m_simultaneousAttacks));
}
