// One feature type: filling it from a definition, and the life of its image.
#include "features/classFeature.h"

#include "document/classHPI.h"
#include "document/document_globals.h"
#include "features/classFeatures.h"
#include "features/feature_globals.h"

namespace {

std::string trimSpaces(const std::string& s)
{
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

} // namespace

classFeature::classFeature() { Initialize(); }

void classFeature::releasePixels() { Pixels.assign(1, 0); }

void classFeature::Initialize()
{
    Name.clear();
    FootprintX = FootprintY = 0;
    Width = Height = 0;
    PositionX = PositionY = 0;
    releasePixels();
    Holds = 0;
    Loaded = false;
}

void classFeature::AddFeature(const classFeatureLoad& LoadFeature)
{
    Initialize();
    Name = LoadFeature.Feature;
    Seqname = LoadFeature.Seqname;
    Objectname = LoadFeature.Objectname;
    FootprintX = int16_t(LoadFeature.FootprintX);
    FootprintY = int16_t(LoadFeature.FootprintY);
    // A definition that names a GAF file is looked up only as a GAF, even when it names an
    // object too.
    if (LoadFeature.Filename != "")
        HPIIndex.FindFile(classHPI::Anims, "anims\\" + LoadFeature.Filename + ".gaf", HPIFile,
                          Filename);
    else if (LoadFeature.Objectname != "")
        HPIIndex.FindFile(classHPI::Objects3d, "objects3d\\" + LoadFeature.Objectname + ".3do",
                          HPIFile, Filename);
    if (trimSpaces(Name).empty())
        Initialize();
}

void classFeature::LoadImage()
{
    if (Loaded)
        return;
    // The picture readers are not bound yet: every feature loads without an image.
    Width = 0;
    Height = 0;
    releasePixels();
    Loaded = true;
}

void classFeature::ClearMemory()
{
    if (RetainFeatures || Holds > 0)
        return;
    releasePixels();
    Holds = 0;
    Loaded = false;
}
