// Marks a component as an interface button (the gaze buttons carry it).
#pragma once

namespace ZELT::UI {

class IButton {
public:
    virtual ~IButton() = default;
};

}  // namespace ZELT::UI
