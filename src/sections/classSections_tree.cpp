// The section library as the nodes of the Edit Sections tree, keyed by slot.
#include "sections/classSections.h"

#include "platform/modMisc.h"

namespace {

// Appends one node whose fields are, in order, parent key, own key, name in ProperCase, image and
// selected image. Nodes go in call order, so a parent always precedes its children.
void addNode(SectionTree& tree, const std::string& parent, const std::string& key,
    const std::string& name, int16_t image, int16_t selectedImage)
{
    tree.push_back({ parent, key, ProperCase(name), image, selectedImage });
}

} // namespace

void classSectionCategory::CreateTree(SectionTree& Tree, const std::string& Parent) const
{
    // A blank section is skipped, but its slot index still counts, so each key names the slot. For
    // example, under parent "w0c1" the section in slot 2 gets "w0c1s2" even when slot 1 is blank.
    for (size_t s = 0; s < Sections.size(); ++s)
        if (!Sections[s]->Name.empty())
            addNode(Tree, Parent, Parent + "s" + std::to_string(s), Sections[s]->Name, 3, 0);
}

void classSectionWorld::CreateTree(SectionTree& Tree, const std::string& Parent) const
{
    for (size_t c = 0; c < Categories.size(); ++c) {
        const classSectionCategory& category = *Categories[c];
        if (category.Name.empty())
            continue;
        // The key extends the world's key with the category slot, e.g. "w2c0" for slot 0 of world
        // 2, and is passed down as the parent of that category's sections.
        const std::string key = Parent + "c" + std::to_string(c);
        addNode(Tree, Parent, key, category.Name, 1, 2);
        category.CreateTree(Tree, key);
    }
}

void classSections::CreateTree(SectionTree& Tree) const
{
    // Cleared first, so rebuilding the tree does not duplicate nodes.
    Tree.clear();
    for (size_t w = 0; w < Worlds.size(); ++w) {
        const classSectionWorld& world = *Worlds[w];
        if (world.Name.empty())
            continue;
        // Appended, not prefixed: GCC's optimiser warns falsely about the prefixing copy.
        std::string key = "w";
        key += std::to_string(w);
        // Worlds are roots: their parent key is the empty string.
        addNode(Tree, std::string(), key, world.Name, 1, 2);
        world.CreateTree(Tree, key);
    }
}
