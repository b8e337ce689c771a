// Features for tests that draw or place them without reading their pictures.
#pragma once

#include "features/classFeature.h"

#include <memory>

// A feature of that name, marked loaded so it is drawn and placed as it stands.
inline std::shared_ptr<classFeature> feature(const char* name)
{
    auto f = std::make_shared<classFeature>();
    f->Name = name;
    f->Loaded = true;
    return f;
}
