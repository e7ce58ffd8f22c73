// A wiring puzzle panel: ports and loose wire ends carry signed voltages, plugging a wire end
// into a port adds both to the running balance, unplugging takes them away, and the puzzle is
// complete when at least one wire is plugged and the balance equals the target. (The gaze and
// the voltage texts come with the puzzle's own behaviour; here is the balance the tasks read.)
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "missions/data/Enumerations.h"
#include "missions/data/MissionData.h"

namespace VXA::Orbital {

class ConnectableWiring;

class WireConnector : public engine::Component {
public:
    engine::Handle<engine::Object> wire;
    engine::Handle<ConnectableWiring> m_WiringParent;
    int m_voltage = 0;

    int Voltage() const { return m_voltage; }
    void SetVoltage(int v) { m_voltage = v; }
    void Initialize(ConnectableWiring& panel, int voltage);
    void RemapReferences(const engine::RemapTable& table) override;
};

class ConnectionPortNode : public engine::Component {
public:
    engine::Handle<engine::Object> wire;
    engine::Handle<ConnectableWiring> m_WiringParent;
    engine::Handle<WireConnector> m_ConnectedWire;
    int m_voltage = 0;

    int Voltage() const { return m_voltage; }
    void SetVoltage(int v) { m_voltage = v; }
    void Initialize(ConnectableWiring& panel, int voltage);
    void RemapReferences(const engine::RemapTable& table) override;
};

class ConnectableWiring : public engine::Component {
public:
    using ConnectionState = Orbital::ConnectionState;

    std::vector<engine::Handle<ConnectionPortNode>> ports;
    std::vector<engine::Handle<WireConnector>> wires;
    int m_currentConnections = 0;
    int m_TargetVoltage = 0;
    int _voltageBalance = 0;
    engine::Handle<WireConnector> selectedWireConnector;

    // Target and balance from the data; each port and wire end takes its voltage (a list
    // shorter than the panel's ports or wire ends leaves the rest as they were). The connection
    // count and the plugged wires are kept.
    void Initialize(const Data::ConnectableWiringData& data);

    int VoltageBalance() const { return _voltageBalance; }
    void SetVoltageBalance(int value) { _voltageBalance = value; }
    // Derived on every read: no wire plugged, else whether the balance meets the target.
    ConnectionState m_ConnectionState() const;

    void SelectWireConnector(WireConnector* wireEnd) { selectedWireConnector = wireEnd; }
    // Plugs the selected wire end into the port (nothing without one selected).
    void CreateConnection(ConnectionPortNode& port);
    void RemoveVoltage(const ConnectionPortNode& port, const WireConnector& wireEnd);

    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace VXA::Orbital
