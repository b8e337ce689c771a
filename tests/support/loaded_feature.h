// Features for tests that draw or place them: without reading their pictures, or with a
// picture read from a sprite file of an archive the test writes.
#pragma once

#include "features/classFeature.h"

#include <memory>
#include <string>

// A feature of that name, marked loaded so it is drawn and placed as it stands.
inline std::shared_ptr<classFeature> feature(const char* name)
{
    auto f = std::make_shared<classFeature>();
    f->Name = name;
    f->Loaded = true;
    return f;
}

// A one-cell feature whose picture is the sequence of its name in the sprite file member of the
// archive, read.
inline std::shared_ptr<classFeature> spriteFeature(
    const std::string& archive, const char* member, const char* name)
{
    auto f = std::make_shared<classFeature>();
    f->Name = name;
    f->HPIFile = archive;
    f->Filename = member;
    f->Seqname = name;
    f->FootprintX = f->FootprintY = 1;
    f->LoadImage();
    return f;
}
