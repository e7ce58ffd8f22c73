// An asset holding one shared flag (the menu-availability flag): the scene builders make one and
// hand the same object to everyone who sets or reads it.
#pragma once

class BoolVariable {
public:
    bool Value = false;

    void SetValue(bool value) { Value = value; }
    void SetValue(const BoolVariable& other) { Value = other.Value; }
};
