// The UI event module's navigation source when no axis component sits beside it: two named axes of
// the device layer.
#pragma once

#include <string>
#include <utility>

#include "input/AxisProvider.h"

class NamedAxisAccessProvider : public AxisProvider {
public:
    NamedAxisAccessProvider(std::string horizontal, std::string vertical)
        : _haxis(std::move(horizontal)), _vaxis(std::move(vertical)) {}

    // Either name went down this frame as a button.
    bool Pressed() const override;
    // The filtered values of the two axes.
    engine::Vector2 GetAxis() override;

    const std::string& horizontal() const { return _haxis; }
    const std::string& vertical() const { return _vaxis; }

private:
    std::string _haxis;
    std::string _vaxis;
};
