// An on-screen message list: lines are added one at a time and shown, oldest first, through the
// message source on the console's object (a text element). Input diagnostics write to it.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

// What a console writes its text to.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    virtual void Set(const std::string& text) = 0;
    virtual void Clear() = 0;
};

class MessageConsole {
public:
    virtual ~MessageConsole() = default;
    virtual void AddLine(const std::string& text) = 0;
    virtual void Clear() = 0;
};

// Keeps NumberOfLines + 1 lines: the oldest goes only once more than NumberOfLines are held.
class MessageConsoleBehaviour : public engine::Component, public MessageConsole {
public:
    int NumberOfLines = 10;
    std::vector<std::string> Lines;

    void AddLine(const std::string& text) override;
    void Clear() override;

    void Awake() override;
    void Start() override;

private:
    void Redraw();
    MessageSource* source() const;
    engine::Handle<engine::Component> source_;
};
