// The nodes of the section library's tree as the Edit Sections dialog shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One node: its key names its library slots ("w2", "w2c1", "w2c1s14"), Parent is the key of the
// node it hangs under (empty for a world), Text its label. Images count from 1: a closed folder,
// an open folder, a page; 0 sets none.
struct SectionTreeNode
{
    std::string Parent;
    std::string Key;
    std::string Text;
    int16_t Image = 0;
    int16_t SelectedImage = 0;
};

// The nodes in the order they are added: each world followed by its categories, each category
// by its sections, all in slot order.
using SectionTree = std::vector<SectionTreeNode>;
