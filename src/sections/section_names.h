// Which names the section library accepts for its worlds, categories and sections.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class classSections;

// Why Name cannot stand as one folder or file name of an archive member path, which the game's
// tools extract into Windows folders, as the end of a sentence about it ("holds ...", "is ..."):
// a character Windows-1252 has no byte for, "\" or "/", "..", or a name Windows cannot hold as
// a file name. Nothing when it can.
std::optional<QString> memberPartProblem(const QString& Name);
// The same for a name as the library stores it, in Windows-1252.
std::optional<QString> memberPartProblem(const std::string& Name);

// The name a renamed section stays a section file under: Name itself when it ends in ".sct"
// (in any letter case) or is blank, else Name with ".sct" added. The game's archives are
// indexed by file names, so a member named without an extension would not be read back.
std::string sectionFileName(const std::string& Name);
// The same for a name as typed.
QString sectionFileName(const QString& Name);

// Why Name cannot be given to the item the slots name (World alone a world, with Category a
// category, with Section too a section): empty, one memberPartProblem refuses, or the name of
// another item beside it, ignoring case. Nothing when the name is fine.
std::optional<QString> sectionNameProblem(const classSections& library, int32_t World,
    int32_t Category, int32_t Section, const QString& Name);

// Why a section named Name cannot be filed in that category of that world, as a whole message
// naming the part at fault; nothing when the member path it would be exported under can be
// written and extracted.
std::optional<QString> sectionPathProblem(
    const std::string& World, const std::string& Category, const QString& Name);
