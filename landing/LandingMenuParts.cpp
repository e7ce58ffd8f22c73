/*
 * On start, matches the menu's widgets to the saved hour and the held landing settings, which are
 * read and not changed; a separate component logs ground collisions.
 */
#include "landing/LandingMenuParts.h"

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"

namespace VXA::Ground {

void HourSliderSetter::Start() {
    // Shown only: the hour is already saved.
    if (engine::ui::Slider* s = slider.get())
        s->SetValueWithoutNotify(static_cast<float>(Data::GlobalSettings::HourOfDay()));
}

void SetUiButtons::Start() {
    const bool disabled = PersistentLandingSettings::glideslopedisabled;
    // Both buttons follow one flag, so when both are set exactly one is active.
    if (engine::Object* on = glideSlopeOnButton.get()) on->SetActive(!disabled);
    if (engine::Object* off = glideSlopeOffButton.get()) off->SetActive(disabled);
}

void ControllerUILabelsSetup::Start() {
    // Picks the label to remove, not the one to keep: with gyro in use, the roll-and-pitch label
    // goes.
    engine::Object* label = PersistentLandingSettings::usingGyro ? RollPitchLabel.get() : GyroLabel.get();
    if (label != nullptr) world().Destroy(*label);
}

void ShuttleCollisionDetection::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Object* other = collision.object();
    // A collision may carry no object, and then there is no tag to test.
    if (other == nullptr) return;
    if (other->CompareTag("Terrain"))
        engine::Log::Message("Collision detected between Shuttle body and TERRAIN");
    else if (other->CompareTag("Water"))
        engine::Log::Message("Collision between shuttle body and WATER");
}

}  // namespace VXA::Ground
