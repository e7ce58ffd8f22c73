/*
 * Keeps a wiring panel's voltage sum in step with its plugged wires. Initialize hands out the
 * voltages and the back references to the panel; after that SelectWireConnector followed by
 * CreateConnection plugs a wire, and RemoveVoltage takes its share out again. The state is worked
 * out from the count and the balance.
 */
#include "missions/data/ConnectableWiring.h"

#include "engine/runtime/Remap.h"

namespace VXA::Orbital {

void WireConnector::Initialize(ConnectableWiring& panel, int voltage) {
    m_WiringParent = &panel;
    SetVoltage(voltage);
}

void WireConnector::RemapReferences(const engine::RemapTable& table) {
    table.Remap(wire);
    table.Remap(m_WiringParent);
}

void ConnectionPortNode::Initialize(ConnectableWiring& panel, int voltage) {
    m_WiringParent = &panel;
    SetVoltage(voltage);
}

void ConnectionPortNode::RemapReferences(const engine::RemapTable& table) {
    table.Remap(wire);
    table.Remap(m_WiringParent);
    table.Remap(m_ConnectedWire);
}

void ConnectableWiring::Initialize(const Data::ConnectableWiringData& data) {
    m_TargetVoltage = data.targetVoltage;
    SetVoltageBalance(data.startVoltage);
    for (std::size_t i = 0; i < ports.size() && i < data.connectionPortVoltages.size(); ++i) {
        // An empty handle is skipped but still uses up its index, so later ports keep their own
        // voltages.
        if (ConnectionPortNode* port = ports[i].get()) {
            port->Initialize(*this, data.connectionPortVoltages[i]);
            if (engine::Object* plugged = port->wire.get()) plugged->SetActive(false);
        }
    }
    for (std::size_t j = 0; j < wires.size() && j < data.connectorVoltages.size(); ++j) {
        if (WireConnector* wireEnd = wires[j].get()) wireEnd->Initialize(*this, data.connectorVoltages[j]);
    }
}

ConnectableWiring::ConnectionState ConnectableWiring::m_ConnectionState() const {
    // Tested first, so a start voltage that equals the target is not Completed before a wire is
    // plugged.
    if (m_currentConnections <= 0) return ConnectionState::Disconnected;
    return _voltageBalance == m_TargetVoltage ? ConnectionState::Completed : ConnectionState::Connected;
}

void ConnectableWiring::CreateConnection(ConnectionPortNode& port) {
    WireConnector* wireEnd = selectedWireConnector.get();
    if (wireEnd == nullptr) return;
    ++m_currentConnections;
    // With balance 0, port 5, wire end -2 and target 3, the two steps give 5, then 3: Completed.
    SetVoltageBalance(_voltageBalance + port.Voltage());
    SetVoltageBalance(_voltageBalance + wireEnd->Voltage());
    if (engine::Object* plugged = port.wire.get()) plugged->SetActive(true);
    port.m_ConnectedWire = wireEnd;
    if (engine::Object* loose = wireEnd->wire.get()) loose->SetActive(false);
    // Without this, a second call would count the same wire end again.
    selectedWireConnector.Reset();
}

// Undoes the count and the sum only; m_ConnectedWire and the shown or hidden wire objects stay as
// they are.
void ConnectableWiring::RemoveVoltage(const ConnectionPortNode& port, const WireConnector& wireEnd) {
    --m_currentConnections;
    SetVoltageBalance(_voltageBalance - port.Voltage());
    SetVoltageBalance(_voltageBalance - wireEnd.Voltage());
}

void ConnectableWiring::RemapReferences(const engine::RemapTable& table) {
    table.Remap(ports);
    table.Remap(wires);
    table.Remap(selectedWireConnector);
}

}  // namespace VXA::Orbital
