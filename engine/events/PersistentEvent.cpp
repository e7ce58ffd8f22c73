/*
 * Runs calls that are stored as data: it finds the target, gets the component and hands the stored
 * literal to the bound operation. A call is bound when it is made or read from JSON, so running it
 * needs no lookup of the operation; the target is looked up anew on each run, because objects come
 * and go. RunPersistentCalls shares one list of root objects among the calls of a raise. Failures
 * to bind throw, while a missing target or a failing operation is logged and the next call still
 * runs.
 */
#include "engine/events/PersistentEvent.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Floats and strings go through the JSON writer, so a message shows them as content spells them:
// 2.0f as 2.0, and a string in quotes.
std::string LiteralText(const PersistentLiteral& literal) {
    switch (literal.index()) {
        case 1: return std::to_string(std::get<int>(literal));
        case 2: return DumpJson(ToJson(std::get<float>(literal)));
        case 3: return std::get<bool>(literal) ? "true" : "false";
        case 4: return DumpJson(Json(std::get<std::string>(literal)));
        default: return "";
    }
}

// Splits the path at the first slash: "Rig/Doors/Left" looks for a root named Rig and leaves
// "Doors/Left" to Transform::Find. Roots may share a name, so when one lacks the rest of the path,
// the search goes on with the next.
Object* FindAmongRoots(const std::vector<Object*>& roots, std::string_view path) {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, and the whole path is the root's name.
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Object* root : roots) {
        if (root->IsDestroying() || root->name() != first) continue;
        if (rest.empty()) return root;
        if (Transform* t = root->transform().Find(rest)) {
            if (!t->object().IsDestroying()) return &t->object();
        }
    }
    return nullptr;
}

}  // namespace

Object* FindInScene(const World& world, SceneId scene, std::string_view path) {
    return FindAmongRoots(world.RootObjects(scene), path);
}

std::string NoBindableMessage(std::string_view type, std::string_view operation, BindableArgument kind) {
    std::string m(type);
    m += " has no bindable ";
    m += operation;
    m += '(';
    m += ArgumentKindName(kind);
    m += ')';
    return m;
}

PersistentCall::PersistentCall(std::string target, std::string type, std::string operation, PersistentLiteral argument)
    : target_(std::move(target)),
      type_(std::move(type)),
      operation_(std::move(operation)),
      argument_(std::move(argument)) {
    // The members are used from here on, as the parameters have been moved from. The pointer can
    // be kept because registry entries stay in place.
    bound_ = Bindables::Find(type_, operation_, KindOf(argument_));
    if (bound_ == nullptr) throw DataError(NoBindableMessage(type_, operation_, KindOf(argument_)));
    if (target_.empty()) throw DataError("a call to " + type_ + "." + operation_ + " names no target");
    // For the type VXA.Door only "@VXA.Door" passes. Run finds the live instance through the bound
    // type, so another name here would promise a different target.
    if (target_.front() == '@' && std::string_view(target_).substr(1) != type_) {
        throw DataError("a live target must name the call's type (\"@" + type_ + "\")");
    }
}

std::string PersistentCall::Describe() const {
    return target_ + " -> " + type_ + "." + operation_ + "(" + LiteralText(argument_) + ")";
}

bool PersistentCall::Run(const World& world, SceneId scene) const {
    std::vector<Object*> roots;
    bool fetched = false;
    return Run(world, scene, roots, fetched);
}

// The caller owns roots and fetched and passes them from call to call, so a raise with ten calls
// on existing objects reads the scene's roots once.
bool PersistentCall::Run(const World& world, SceneId scene, std::vector<Object*>& roots, bool& fetched) const {
    // A default-constructed call has no operation; it returns false without a warning.
    if (bound_ == nullptr) return false;
    Component* component = nullptr;
    if (target_.size() > 1 && target_.front() == '@') {
        if (std::string_view(target_).substr(1) == type_) component = bound_->live(world);
        if (component == nullptr) {
            Log::Warning("Call skipped: no live " + target_.substr(1) + " for " + Describe());
            return false;
        }
    } else {
        // The scene's roots are read once for a raise, and again when a call's target is not
        // among them (a response may have made it).
        if (!fetched) {
            roots = world.RootObjects(scene);
            fetched = true;
        }
        Object* object = FindAmongRoots(roots, target_);
        if (object == nullptr) {
            // The new list replaces the shared one, so later calls of the same raise see the added
            // objects too.
            roots = world.RootObjects(scene);
            object = FindAmongRoots(roots, target_);
        }
        if (object == nullptr) {
            Log::Warning("Call skipped: no object \"" + target_ + "\" for " + Describe());
            return false;
        }
        component = bound_->onObject(*object);
        if (component == nullptr) {
            Log::Warning("Call skipped: \"" + target_ + "\" has no " + type_ + " for " + Describe());
            return false;
        }
    }
    // An exception from the operation becomes a logged error and false, so it neither reaches the
    // raiser nor stops the calls that follow. One not derived from std::exception passes through.
    try {
        bound_->call(*component, argument_);
    } catch (const std::exception& e) {
        Log::Error("Call " + Describe() + " failed: " + e.what());
        return false;
    }
    return true;
}

void RunPersistentCalls(const std::vector<PersistentCall>& calls, const Object* raiser) {
    const World* world = raiser ? &raiser->world() : World::CurrentOrNull();
    if (world == nullptr) {
        Log::Warning("Calls skipped: no world to find their targets in");
        return;
    }
    // Fixed before the first call, so a response that changes the active scene does not move the
    // targets of later calls.
    const SceneId scene = raiser ? raiser->scene() : world->activeScene();
    std::vector<Object*> roots;
    bool fetched = false;
    // The result is ignored, because a call that fails must not keep the rest from running.
    for (const PersistentCall& call : calls) call.Run(*world, scene, roots, fetched);
}

// Fills a local call and moves it into out at the very end, so a failed read leaves out as it was.
// The argument is read before binding because its kind helps choose the operation.
void ShuttleJsonRead(JsonTag<PersistentCall>, const Json& j, PersistentCall& out, const JsonPath& path) {
    if (!j.is_object()) json_detail::FailType(path, "an object", j);
    // Calls are written by hand: a misspelt member is an error in every read.
    json_detail::CheckMembers(j, path, {"target", "type", "operation", "argument"});
    PersistentCall call;
    for (const char* name : {"target", "type", "operation"}) {
        if (j.find(name) == j.end()) JsonFail(path, std::string("the call names no ") + name);
    }
    ReadJsonMember(j, "target", call.target_, path);
    ReadJsonMember(j, "type", call.type_, path);
    ReadJsonMember(j, "operation", call.operation_, path);
    // Has to come before the front() further down, which must not be called on an empty string.
    if (call.target_.empty()) JsonFail(path.Member("target"), "the target is empty");
    if (const auto it = j.find("argument"); it != j.end()) {
        const JsonPath at = path.Member("argument");
        // The JSON spelling decides the kind: 3 is an int, 3.0 a float, true a bool. A null counts
        // as no argument, just like a missing member.
        if (it->is_boolean()) {
            call.argument_ = it->get<bool>();
        } else if (it->is_number_integer()) {
            int v = 0;
            // get<int>() would convert a number that is too large without an error; this read
            // checks the range and fails with the argument's path.
            ReadJsonAt(*it, v, at);
            call.argument_ = v;
        } else if (it->is_number_float()) {
            float v = 0.0f;
            ReadJsonAt(*it, v, at);
            call.argument_ = v;
        } else if (it->is_string()) {
            call.argument_ = it->get<std::string>();
        } else if (!it->is_null()) {
            json_detail::FailType(at, "an int, float, bool or string literal", *it);
        }
    }
    const BindableArgument kind = KindOf(call.argument_);
    call.bound_ = Bindables::Find(call.type_, call.operation_, kind);
    if (call.bound_ == nullptr) JsonFail(path, NoBindableMessage(call.type_, call.operation_, kind));
    if (call.target_.front() == '@' && std::string_view(call.target_).substr(1) != call.type_) {
        JsonFail(path.Member("target"), "a live target must name the call's type (\"@" + call.type_ + "\")");
    }
    out = std::move(call);
}

Json ShuttleJsonWrite(JsonTag<PersistentCall>, const PersistentCall& call) {
    Json j = Json::object();
    j["target"] = call.target();
    j["type"] = call.type();
    j["operation"] = call.operation();
    switch (call.argument().index()) {
        case 1: j["argument"] = std::get<int>(call.argument()); break;
        // ToJson keeps the fraction, so 2.0f is written as 2.0 and is read back as a float.
        // Written as a bare 2 it would return as an int and could bind to another operation.
        case 2: j["argument"] = ToJson(std::get<float>(call.argument())); break;
        case 3: j["argument"] = std::get<bool>(call.argument()); break;
        case 4: j["argument"] = std::get<std::string>(call.argument()); break;
        // Without an argument the member is left out, which the reader takes as none.
        default: break;
    }
    return j;
}

}  // namespace engine
