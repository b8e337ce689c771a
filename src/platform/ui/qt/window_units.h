// The windows' unit of placement, twips, and their controls named as they are made.
#pragma once

#include "platform/text.h"

// Twips in a pixel, as the windows place their controls.
constexpr int Twips = 15;

// Twips to the nearest pixel, a half to the even one.
inline int toPixels(double twips) { return int(text::roundHalfEven(twips / Twips)); }

// Gives a control its object name and hands it back.
template <typename T> T* named(T* control, const char* name)
{
    control->setObjectName(name);
    return control;
}
