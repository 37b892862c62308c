#pragma once
// Controller sockets. A port holds the peripherals plugged into it and knows the one that answers
// for it; ports are made through creators registered per identifier, so this code never names a
// platform class, and each adopted peripheral is configured from the registered configurations.

#include "shell/IL_Input.h"
#include "shell/IL_PeripheralConfig.h"

#include <cstdint>
#include <map>
#include <vector>

class ilPeripheral;
class ilPort;

using ilPortID = int32_t;

class ilPortCreatorBase
{
public:
    // A new port for the identifier, or null.
    virtual ilPort* Create(ilPortID id, ilPeripheralType primaryType) = 0;
    virtual ~ilPortCreatorBase() = default;
};

// Creates ports of one class under one name.
template <typename PortClass>
class ilPortCreator : public ilPortCreatorBase
{
public:
    explicit ilPortCreator(const char* name) : m_name(name) {}
    ilPort* Create(ilPortID id, ilPeripheralType primaryType) override
    {
        return new PortClass(id, m_name, primaryType);
    }

private:
    kswString m_name;
};

class ilPort : public ilNamedObject
{
public:
    // Whether the console's soft-reset combination is held.
    virtual bool SoftResetIsPressed() const;
    // Leaves the open ports; the peripherals are the platform port's to delete.
    virtual ~ilPort();
    ilPort(const ilPort&) = delete;
    ilPort& operator=(const ilPort&) = delete;

    // Opens the port of the identifier through its creator (the built-in creators are registered on
    // first use). Null when no creator serves it or the creator fails; fatal when it is already open.
    static ilPort* Open(ilPortID id, ilPeripheralType primaryType);

    // Reads every open port in identifier order, then updates each of its peripherals.
    static void UpdateAll(bool trackNewButtons);

    static void RegisterCreator(ilPortID id, ilPortCreatorBase* creator);
    // Port 0 and 1 of the console.
    static void RegisterBuiltInPortCreators();

    // The configuration adopted peripherals of its type get (replaces an earlier one of that type).
    static void SetDefaultConfig(const ilPeripheralConfig* config);
    // Forgets every default configuration and creator (tests; the game sets them once).
    static void ClearRegistries();

    // The peripheral at the index, or null outside [0, count).
    ilPeripheral* Peripheral(int index) const;
    int PeripheralCount() const { return static_cast<int>(m_peripherals.size()); }
    ilPeripheral* PrimaryPeripheral() const { return m_primaryPeripheral; }
    // Stores it; a peripheral given also makes its type the primary type.
    void SetPrimaryPeripheral(ilPeripheral* peripheral);
    ilPortID Id() const { return m_id; }

    // Adopts a plugged-in peripheral: primary when of the primary type and none is, configured from
    // its type's default configuration or else the first registered one it accepts.
    void AddPeripheral(ilPeripheral* peripheral);
    // Removes every peripheral (through DeletePeripheralInternal) and clears the primary one.
    void RemoveAllPeripherals();

    static const std::map<ilPortID, ilPort*>& OpenPorts() { return m_Ports; }

protected:
    ilPort(const kswString& name, ilPortID id, ilPeripheralType primaryType);

    // Reads the hardware of the port; firstPort is true for the first port of an update.
    virtual void UpdateInternal(bool firstPort);
    // What becomes of a removed peripheral: deleted here.
    virtual void DeletePeripheralInternal(ilPeripheral* peripheral);

private:
    ilPortID m_id;
    std::vector<ilPeripheral*> m_peripherals;
    ilPeripheral* m_primaryPeripheral = nullptr;
    ilPeripheralType m_primaryType;

    static std::map<ilPeripheralType, const ilPeripheralConfig*> m_DefaultConfig;
    static std::map<ilPortID, ilPort*> m_Ports;
    static std::map<ilPortID, ilPortCreatorBase*> m_Factory;
};
