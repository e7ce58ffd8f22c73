/*
 * Awake finds the message source, Start empties it, and each added line rewrites the whole text
 * from `Lines`.
 */
#include "shell/MessageConsole.h"

#include "engine/runtime/Object.h"

void MessageConsoleBehaviour::Awake() {
    // MessageSource is not a Component, so it is cast across to fit the handle; source() casts
    // back.
    source_ = dynamic_cast<engine::Component*>(object().GetComponent<MessageSource>());
}

MessageSource* MessageConsoleBehaviour::source() const { return dynamic_cast<MessageSource*>(source_.get()); }

void MessageConsoleBehaviour::Start() { Clear(); }

void MessageConsoleBehaviour::Clear() {
    if (MessageSource* s = source()) s->Clear();
    Lines.clear();
}

void MessageConsoleBehaviour::AddLine(const std::string& text) {
    // With NumberOfLines 10, the 11th line still fits and the 12th pushes out the first.
    if (static_cast<int>(Lines.size()) > NumberOfLines) Lines.erase(Lines.begin());
    Lines.push_back(text);
    Redraw();
}

void MessageConsoleBehaviour::Redraw() {
    MessageSource* s = source();
    if (s == nullptr) return;
    std::string all;
    for (const std::string& line : Lines) {
        all += line;
        all += '\n';
    }
    s->Set(all);
}
