/*
 * Passes a gaze on to another object's receiver, which OnGaze looks up on demand and looks up
 * again if the handle empties.
 */
#include "input/GazeEventInterceptor.h"

#include "engine/runtime/Remap.h"

namespace ZELT::Input::Gaze {

IGazedThisFrame* GazeEventInterceptor::Reciever() const { return dynamic_cast<IGazedThisFrame*>(reciever_.get()); }

void GazeEventInterceptor::OnGaze() {
    if (!reciever_) {
        engine::Object* target = Target.get();
        if (target == nullptr) return;
        // The interceptor itself is not a receiver of its own target.
        for (IGazedThisFrame* r : target->GetComponents<IGazedThisFrame>()) {
            // Without this skip, a Target that is the interceptor's own object could make OnGaze
            // call itself without end.
            if (r == this) continue;
            reciever_.Reset(dynamic_cast<engine::Component*>(r));
            break;
        }
    }
    if (IGazedThisFrame* receiver = Reciever()) receiver->OnGaze();
}

void GazeEventInterceptor::RemapReferences(const engine::RemapTable& table) { table.Remap(Target); }

}  // namespace ZELT::Input::Gaze
