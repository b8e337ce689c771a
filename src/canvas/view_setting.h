// A program-wide setting the map view is drawn with (a view switch, the current tool, the grid
// size, ...): it reads as its value, and every change of it records the whole view as changed,
// so that no change of what the view shows can be left undrawn.
#pragma once

#include "canvas/view_changes.h"

template <typename T> class ViewSetting
{
public:
    constexpr ViewSetting(T value = T())
        : mValue(value)
    { }
    ViewSetting(const ViewSetting&) = delete;
    ViewSetting& operator=(T value)
    {
        if (value != mValue) {
            mValue = value;
            changes::recordWholeView();
        }
        return *this;
    }
    // So that one statement can set several (A = B = false).
    ViewSetting& operator=(const ViewSetting& other) { return *this = other.mValue; }
    operator T() const { return mValue; }
    T value() const { return mValue; }

private:
    T mValue;
};
