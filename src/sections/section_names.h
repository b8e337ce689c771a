// Which names the section library accepts for its worlds, categories and sections.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class classSections;

// Why Name cannot be given to the item the slots name (World alone a world, with Category a
// category, with Section too a section): empty, one that cannot be a folder or file of an
// archive member path (holding "\" or "/", or ".."), or the name of another item beside it,
// ignoring case.
// Nothing when the name is fine.
std::optional<QString> sectionNameProblem(const classSections& library, int32_t World,
    int32_t Category, int32_t Section, const std::string& Name);
