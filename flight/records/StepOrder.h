// The order of one physics step and one frame, written once. Components run in
// ascending execution order within each hook (FixedUpdate, Update, LateUpdate);
// equal values run in the order the components were added.
//
// One physics step (1/180 s), FixedUpdate:
//   -100 Driver  - the landing driver (later the landing scene controller):
//                  writes the pilot's input channels and the wind, then calls the
//                  vehicle's Simulate (specific force, air data, wind, airflow, and
//                  the aerodynamic force task made from this step's snapshot).
//    -50 Wheels  - each UniversalWheel: suspension cast, tyre forces and weight
//                  on wheels from the rigid body's state after the last step.
//      0 Vehicle - OrbiterImplementation::FixedUpdate: the force task's result
//                  (which also updates the navigation), flight control (pilot
//                  channels -> commands, automatic gear and chute), actuators ->
//                  output channels -> surface deflections (read by the next
//                  step's force sum), forces and base drag onto the rigid body,
//                  the gear's step, the callouts (reading last step's outputs),
//                  this step's outputs, the head-up display's record, the
//                  primary-flight-display record, a replay frame every sixth
//                  step, and last the explicit physics step.
//      0 (default) particle drag and anything else without an order.
// One frame, after the frame's physics steps:
//   Update:     gear and chute animation, wheel visuals, audio sources, the
//               analog instruments and the multifunction display.
//   LateUpdate: the head-up display draws its record into its mesh.
#pragma once

namespace KORV::StepOrder {

inline constexpr int Driver = -100;
inline constexpr int Wheels = -50;
inline constexpr int Vehicle = 0;

// The physics step the vehicle is built for.
inline constexpr int StepsPerSecond = 180;
inline constexpr float FixedDeltaTime = 1.0f / static_cast<float>(StepsPerSecond);

static_assert(Driver < Wheels && Wheels < Vehicle, "the driver feeds the wheels and the vehicle of the same step");

}  // namespace KORV::StepOrder
