/*
 * Opens ports through creators looked up by identifier and drives the open ones: on each update a
 * port reads its hardware, then its peripherals take in the result. All ports share three static
 * maps, for default configurations, open ports and creators. The maps hold plain pointers and
 * nothing here deletes what they point to, so configurations and creators must outlive their
 * entries. Default configurations have to be set before a peripheral is adopted, because adoption
 * is where they are applied.
 */
#include "shell/IL_Port.h"

#include "shell/IL_Peripheral.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

std::map<ilPeripheralType, const ilPeripheralConfig*> ilPort::m_DefaultConfig;
std::map<ilPortID, ilPort*> ilPort::m_Ports;
std::map<ilPortID, ilPortCreatorBase*> ilPort::m_Factory;

ilPort::ilPort(const kswString& name, ilPortID id, ilPeripheralType primaryType)
    : ilNamedObject(name), m_id(id), m_primaryType(primaryType)
{
    m_peripherals.reserve(4);
}

ilPort::~ilPort()
{
    // The entry is compared with this object because a port built without Open() is not in the map
    // and must not take out another port that has the same identifier.
    auto entry = m_Ports.find(m_id);
    if (entry != m_Ports.end() && entry->second == this)
        m_Ports.erase(entry);
}

bool ilPort::SoftResetIsPressed() const
{
    return false;
}

void ilPort::UpdateInternal(bool) {}

void ilPort::DeletePeripheralInternal(ilPeripheral* peripheral)
{
    delete peripheral;
}

ilPort* ilPort::Open(ilPortID id, ilPeripheralType primaryType)
{
    kswPerformanceManagerWarning("ilPort::Open() should not be called ingame\n");
    auto open = m_Ports.find(id);
    if (open != m_Ports.end())
        KSW_FATAL("ilPort::Open: Port named '%s' is already open\n", open->second->m_name.c_str());
    // Any creator registered before the first Open() keeps the built-in ones out, since the map is
    // then no longer empty.
    if (m_Factory.empty())
        RegisterBuiltInPortCreators();
    auto creator = m_Factory.find(id);
    if (creator == m_Factory.end())
        return nullptr;
    ilPort* port = creator->second->Create(id, primaryType);
    if (port == nullptr)
        return nullptr;
    m_Ports[id] = port;
    if (port->m_primaryPeripheral == nullptr && !port->m_peripherals.empty())
        port->m_primaryPeripheral = port->m_peripherals.front();
    return port;
}

void ilPort::UpdateAll(bool trackNewButtons)
{
    bool first = true;
    for (auto& [id, port] : m_Ports)
    {
        // The hardware read may add or remove peripherals, so the list is walked only afterwards.
        port->UpdateInternal(first);
        first = false;
        for (ilPeripheral* peripheral : port->m_peripherals)
            peripheral->Update(trackNewButtons);
    }
}

void ilPort::RegisterCreator(ilPortID id, ilPortCreatorBase* creator)
{
    m_Factory[id] = creator;
}

void ilPort::SetDefaultConfig(const ilPeripheralConfig* config)
{
    m_DefaultConfig[config->Type()] = config;
}

void ilPort::ClearRegistries()
{
    m_DefaultConfig.clear();
    m_Factory.clear();
}

ilPeripheral* ilPort::Peripheral(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_peripherals.size()))
        return nullptr;
    return m_peripherals[static_cast<size_t>(index)];
}

void ilPort::SetPrimaryPeripheral(ilPeripheral* peripheral)
{
    m_primaryPeripheral = peripheral;
    if (peripheral != nullptr)
        m_primaryType = peripheral->Type();
}

void ilPort::AddPeripheral(ilPeripheral* peripheral)
{
    if (m_primaryPeripheral == nullptr && peripheral->Type() == m_primaryType)
        m_primaryPeripheral = peripheral;
    auto config = m_DefaultConfig.find(peripheral->Type());
    if (config != m_DefaultConfig.end())
        peripheral->Configure(config->second, true);
    else
    {
        // Candidates are tried in ascending type order, the order of the map, not in the order
        // they were registered.
        for (const auto& [type, candidate] : m_DefaultConfig)
        {
            if (peripheral->AcceptsConfig(candidate))
            {
                peripheral->Configure(candidate, true);
                break;
            }
        }
    }
    m_peripherals.push_back(peripheral);
}

void ilPort::RemoveAllPeripherals()
{
    while (!m_peripherals.empty())
    {
        // Taken off the list before it is handed on, so the list never holds a pointer to a
        // deleted peripheral.
        ilPeripheral* peripheral = m_peripherals.front();
        m_peripherals.erase(m_peripherals.begin());
        DeletePeripheralInternal(peripheral);
    }
    m_primaryPeripheral = nullptr;
}
