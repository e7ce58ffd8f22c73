// A component that writes every hook it receives into a shared transcript.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/World.h"

namespace engine::testing {

struct Transcript {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Everything after the first `n` lines (and forget them).
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

class Recorder : public Component {
public:
    Recorder(Transcript& t, std::string id) : t_(&t), id_(std::move(id)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }

    const std::string& id() const { return id_; }

protected:
    void Log(const char* hook) { t_->Add(id_ + "." + hook); }

private:
    Transcript* t_;
    std::string id_;
};

// Records only the frame hooks' order (no fixed step) with an execution order.
class OrderedRecorder : public Component {
public:
    OrderedRecorder(Transcript& t, std::string id, int order) : t_(&t), id_(std::move(id)), order_(order) {}
    int executionOrder() const override { return order_; }
    void Update() override { t_->Add(id_); }

private:
    Transcript* t_;
    std::string id_;
    int order_;
};

}  // namespace engine::testing
