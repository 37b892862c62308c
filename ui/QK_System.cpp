#include "ui/QK_System.h"

#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/DK_Database.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

float g_qkScaleX = 1.0f;
float g_qkScaleY = 1.0f;

const kswString qkSystem::s_type = "UISystem";
const kswString qkSystem::s_include = "Includes";

qkScreenSpaceScaleContext::qkScreenSpaceScaleContext(float scaleX, float scaleY)
    : m_scaleX(spGetRenderValue(spRenderValue_ScreenScaleX)),
      m_scaleY(spGetRenderValue(spRenderValue_ScreenScaleY)),
      m_transform(spGetRenderOption(spRenderOption_ScreenSpaceTransform))
{
    if (m_transform)
    {
        spSetRenderValue(spRenderValue_ScreenScaleX, m_scaleX * scaleX);
        spSetRenderValue(spRenderValue_ScreenScaleY, m_scaleY * scaleY);
    }
    else
    {
        spSetRenderValue(spRenderValue_ScreenScaleX, scaleX);
        spSetRenderValue(spRenderValue_ScreenScaleY, scaleY);
    }
    spSetRenderOption(spRenderOption_ScreenSpaceTransform, true);
}

qkScreenSpaceScaleContext::~qkScreenSpaceScaleContext()
{
    spSetRenderValue(spRenderValue_ScreenScaleX, m_scaleX);
    spSetRenderValue(spRenderValue_ScreenScaleY, m_scaleY);
    spSetRenderOption(spRenderOption_ScreenSpaceTransform, m_transform);
}

qkSystem::qkSystem(qkFactory<qkItem>* items, qkFactory<qkScreen>* screens)
    : m_itemFactory(items), m_screenFactory(screens), m_database(new dkDatabase)
{
}

qkSystem::~qkSystem()
{
    DeleteAllScreens();
    delete m_database;
}

qkScreen* qkSystem::GetScreen(const kswString& name) const
{
    ScreenMap::const_iterator found = m_screens.find(name);
    return found != m_screens.end() ? found->second : nullptr;
}

void qkSystem::AddScreen(const kswString& name, qkScreen* screen)
{
    m_screens.emplace(name, screen);
}

bool qkSystem::GoToScreen(const kswString& name, bool wait)
{
    qkScreen* screen = GetScreen(name);
    if (screen == nullptr)
        return false;
    if (screen == m_current && screen->GetTransitionMode() != qkTransition_Inactive)
        return false;
    if (wait && m_current != nullptr)
        ActivateScreen(screen, true);
    else
    {
        m_next = nullptr;
        ActivateScreen(screen, false);
    }
    return true;
}

void qkSystem::ActivateScreen(qkScreen* screen, bool wait)
{
    if (m_current != nullptr)
    {
        if (m_current->GetTransitionMode() != qkTransition_Inactive)
            m_current->SetTransition(qkTransition_MoveOut);
        if (wait && m_current->GetTransitionMode() != qkTransition_Inactive)
        {
            m_next = screen;
            return;
        }
    }
    screen->SetTransition(qkTransition_MoveIn);
    m_current = screen;
}

bool qkSystem::IsInactive()
{
    if (m_next != nullptr)
        return false;
    return m_current == nullptr || m_current->GetTransitionMode() == qkTransition_Inactive;
}

void qkSystem::PushState(const qkState& state)
{
    m_states.push_back(state);
}

void qkSystem::PopState()
{
    if (m_states.empty())
        return;
    qkState state = m_states.back();
    if (m_current == nullptr || state.GetReturnScreenName() != m_current->GetName())
    {
        if (!GoToScreen(state.GetReturnScreenName(), (state.GetFlags() & qkState::c_flagWait) != 0))
            return;
    }
    if (qkScreen* screen = GetScreen(state.GetReturnScreenName()); screen != nullptr)
        screen->RestoreState(state);
    m_states.pop_back();
}

void qkSystem::ProcessInput(qkInput input, qkPlayer player)
{
    if (m_current == nullptr || m_current->GetTransitionMode() != qkTransition_Active)
        return;
    const char* command = m_current->ProcessInput(input, player);
    if (command == nullptr)
        return;
    if (qkScreen::IsCommand_Special(command))
    {
        if (qkScreen::IsCommand_Pop(command))
            PopState();
        else if (qkScreen::IsCommand_Exit(command))
            m_current->SetTransition(qkTransition_MoveOut);
        return;
    }
    if (qkScreen::IsCommand_ChangeScreen(command))
    {
        kswString name(qkScreen::Cmd_ChangeScreen_GetScreenName(command));
        if (GoToScreen(name, qkScreen::IsCommand_ChangeScreen_Wait(command)))
            GetScreen(name)->SetFocusedItemDefault();
    }
}

void qkSystem::Update(float dt)
{
    if (m_next != nullptr && m_current != nullptr && m_current->GetTransitionMode() == qkTransition_Inactive)
    {
        qkScreen* next = m_next;
        m_current = nullptr;
        ActivateScreen(next, false);
        m_next = nullptr;
    }
    for (auto& entry : m_screens)
        if (entry.second->GetTransitionState() != qkTransition_Inactive)
            entry.second->Update(dt);
}

void qkSystem::Render()
{
    qkScreenSpaceScaleContext context(g_qkScaleX, g_qkScaleY);
    for (auto& entry : m_screens)
        if (entry.second->GetTransitionMode() != qkTransition_Inactive)
            entry.second->Render();
}

void qkSystem::LoadResources()
{
    for (auto& entry : m_screens)
        entry.second->LoadResources();
}

void qkSystem::UnloadResources()
{
    for (auto& entry : m_screens)
        entry.second->UnloadResources();
}

void qkSystem::Shutdown(bool immediate)
{
    for (auto& entry : m_screens)
        entry.second->SetTransition(immediate ? qkTransition_Inactive : qkTransition_MoveOut);
}

void qkSystem::DeleteAllScreens()
{
    m_states.clear();
    for (auto& entry : m_screens)
        delete entry.second;
    m_screens.clear();
    m_current = nullptr;
    m_next = nullptr;
}

bool qkSystem::LoadFromSerialiser(hrSerialiser& ser)
{
    Serialise(ser);
    return ser.Good();
}

qkItem* qkSystem::CreateItemType(const kswString& type)
{
    return m_itemFactory != nullptr ? m_itemFactory->Create(type) : nullptr;
}

qkScreen* qkSystem::CreateScreenType(const kswString& type)
{
    return m_screenFactory != nullptr ? m_screenFactory->Create(type) : nullptr;
}

spTextureArchive* qkSystem::GetTextureArchive()
{
    return spTextureArchive::GetInstance();
}

void qkSystem::ForEachScreen(ScreenFunction function, void* context)
{
    for (auto& entry : m_screens)
        if (!(this->*function)(entry.second, context))
            return;
}

hrSerialiser& qkSystem::serialiseData(hrSerialiser& ser)
{
    if (!ser.Input())
    {
        for (auto& entry : m_screens)
            entry.second->Serialise(ser);
        return ser;
    }
    kswString type;
    bool read = qkSerialiseChildBlocks(
        ser, type, [this](const kswString& name) { return GetScreen(name) != nullptr; },
        [this, &ser](const kswString& screenType, const kswString& name)
        {
            qkScreen* screen = CreateScreenType(screenType);
            if (screen == nullptr)
                return false;
            ScreenMap::iterator added = m_screens.emplace(name, screen).first;
            screen->Initialise(this, &added->first);
            screen->Serialise(ser);
            return true;
        });
    if (!read)
    {
        if (kswDamageIsFatal())
            KSW_FATAL(
                "qkSystem::Serialise - screen type \"%s\" not found in factory or out of memory, screen not "
                "created\n",
                type.c_str());
        ser.SetGood(false);
    }
    return ser;
}
