// Which reader a feature's image member goes to.
#include "features/feature_image_loader.h"
#include "support/gaf_fixture.h"
#include "support/model3do_fixture.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

using FeatureImageKinds = ProgramTest;

// A .gaf extension, in any case, picks the sprite reader even for model bytes; .3do picks the
// model reader unless the bytes carry the sprite version word; with no extension, only sprite
// bytes are accepted; any other extension gives None.
TEST_F(FeatureImageKinds, TheExtensionDecidesThenTheSpriteVersionWord)
{
    const auto sprite = fixture::writeGaf({ { "tree", { fixture::gafRawFrame(1, 1, { 1 }) } } });
    const auto model = fixture::write3do(fixture::Object3do {}).bytes;
    struct Case
    {
        const char* member;
        std::vector<uint8_t> bytes;
        FeatureImageKind kind;
    } cases[] = {
        { "anims\\trees.gaf", sprite, FeatureImageKind::Gaf },
        { "anims\\TREES.GAF", model, FeatureImageKind::Gaf }, // the sprite reader refuses it
        { "objects3d\\rock.3do", model, FeatureImageKind::Model3do },
        { "objects3d\\Rock.3DO", {}, FeatureImageKind::Model3do },
        { "objects3d\\rock.3do", sprite, FeatureImageKind::Gaf }, // never walked as a model
        { "anims\\trees", sprite, FeatureImageKind::Gaf },
        { "anims\\trees", model, FeatureImageKind::None },
        { "objects3d\\rock.tdf", {}, FeatureImageKind::None },
    };
    for (const auto& c : cases)
        EXPECT_EQ(featureImageKind(c.member, c.bytes), c.kind) << c.member;
}
