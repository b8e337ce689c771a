// Small text helpers for names and archive member paths ("\" separated).
#pragma once

#include <string>
#include <string_view>

// The first character in upper case, the rest in lower case, by the Windows-1252 case rules of
// the game's text; an empty text stays empty.
std::string ProperCase(const std::string& Text);
// The text without the characters of Blanks at either end.
std::string_view TrimBlanks(std::string_view Text, std::string_view Blanks);
// The text without its leading and trailing spaces.
std::string TrimSpaces(const std::string& Text);
// True when the text is empty or spaces only.
bool IsBlank(std::string_view Text);
// True when a library name, less its surrounding spaces, is the shown name: a name as filed or
// its tab caption, compared ignoring case by the game text's case rules.
bool SameName(const std::string& Name, const std::string& Shown);
// Everything before the last "\", without it; the whole text when it holds none.
std::string GetFilePath(const std::string& Text);
// Everything after the last "\"; the whole text when it holds none.
std::string GetFileName(const std::string& Text);
// Keeps only the ASCII letters of text.
void LettersOnly(std::string& text);
// Why Name cannot be one folder or file name of an archive member path, as the end of a
// sentence about it ("holds ...", "names ..."); empty when it can. A "\" or "/" would make
// folders of its own, and ".." names the folder above, so that a tool extracting the archive
// would write outside it.
std::string memberNameProblem(std::string_view Name);
// Returns the part of path before its first "\" and leaves the rest in path; without a "\" the
// whole path is returned and path stays.
std::string SplitFirstFolder(std::string& path);
