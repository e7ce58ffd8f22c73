#include "app/LandingScene.h"

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/Airframe.h"

namespace app {

namespace {

using engine::Vector3;

constexpr int kOrbiterLayer = KORV::Airframe::Layer;

// Reports contacts of the orbiter's structure to the driver.
class StructureContacts : public engine::Component {
public:
    std::function<void(const engine::Collision&)> onCollision;
    void OnCollisionEnter(const engine::Collision& c) override {
        if (onCollision) onCollision(c);
    }
};

}  // namespace

LandingScene BuildLandingScene(engine::World& world, const LandingOptions& options, LandingResult& result) {
    const SiteInfo& site = GetSiteInfo(options.site);
    LandingScene scene;
    {
        auto batch = world.DeferActivation();

        engine::Object& runwayObject = world.CreateObject("Runway");
        runwayObject.transform().SetPositionAndRotation({0.0f, site.elevationM, 0.0f},
                                                        engine::Quaternion::Euler(0.0f, site.runwayHeadingDeg, 0.0f));

        engine::Object& ground = world.CreateObject("Ground");
        ground.SetTag("Terrain");
        ground.transform().SetPosition({0.0f, site.elevationM, 0.0f});
        // A flat mesh rather than an infinite plane: exact normals for the wheel
        // rays, and a flat bound, so the airframe is tested against the ground only
        // once it is down near it.
        constexpr float kGroundHalfSize = 60000.0f;  // metres, beyond the approach start
        ground.AddComponent<engine::MeshCollider>().SetMesh({{-kGroundHalfSize, 0.0f, -kGroundHalfSize},
                                                             {-kGroundHalfSize, 0.0f, kGroundHalfSize},
                                                             {kGroundHalfSize, 0.0f, kGroundHalfSize},
                                                             {kGroundHalfSize, 0.0f, -kGroundHalfSize}},
                                                            {0, 1, 2, 0, 2, 3});

        const KORV::OrbiterVehicle vehicle = KORV::BuildOrbiterVehicle(world, true, 1 << 0);
        engine::Object& orbiterObject = *vehicle.object;
        const KORV::OrbiterGear& gear = vehicle.gear;
        auto& contacts = orbiterObject.AddComponent<StructureContacts>();

        // Airframe colliders on their own layer, clear of the ground on the
        // extended gear up to about 15 degrees of pitch (tail) and 20 of roll.
        engine::Object& structure = world.CreateObject("StructureColliders", &orbiterObject.transform());
        structure.SetLayer(kOrbiterLayer);
        auto addBox = [&](const char* name, Vector3 center, Vector3 size, float rollDeg) {
            engine::Object& part = world.CreateObject(name, &structure.transform());
            part.SetLayer(kOrbiterLayer);
            part.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, rollDeg));
            auto& box = part.AddComponent<engine::BoxCollider>();
            box.SetCenter(center);
            box.SetSize(size);
        };
        addBox("ForwardFuselage", {0.0f, 0.7f, 6.0f}, {5.0f, 5.0f, 24.0f}, 0.0f);
        addBox("AftFuselage", {0.0f, 2.0f, -10.0f}, {5.0f, 5.2f, 8.0f}, 0.0f);
        // Each wing from the body side to the tip, raised by the 3.5 degree dihedral.
        addBox("RightWing", {7.0f, -0.7f, -4.0f}, {9.0f, 1.0f, 12.0f}, 3.5f);
        addBox("LeftWing", {-7.0f, -0.7f, -4.0f}, {9.0f, 1.0f, 12.0f}, -3.5f);

        engine::Object& driverObject = world.CreateObject("LandingDriver");
        LandingDriver* driver = &driverObject.AddComponent<LandingDriver>();
        driver->options = options;
        driver->orbiter = vehicle.orbiter;
        driver->runway = &runwayObject.transform();
        driver->radarReference = vehicle.radarReference;
        driver->wheels = {gear.leftMainWheel, gear.rightMainWheel, gear.noseWheel};
        // Touchdown effects for the runway's surface: sand on the lakebed, spray on concrete.
        gear.gear->InitParticleEffects(options.site == Site::WhiteSands ? gear.effects.TouchdownOnSand
                                                                        : gear.effects.TouchdownOnConcrete);
        driver->result = &result;
        scene.runway = &runwayObject.transform();
        scene.vehicle = vehicle;
        scene.driver = driver;
        contacts.onCollision = [driver](const engine::Collision& c) { driver->OnStructureContact(c); };
    }
    return scene;
}

}  // namespace app
