// Small text helpers for names and archive member paths.
#include "platform/modMisc.h"

#include "platform/text.h"

namespace {

// A letter's case counterpart when Windows-1252 has it (micro sign and sharp s stay as they are).
QChar mappedWithin1252(QChar original, QChar mapped)
{
    // The mapped letter is turned into Windows-1252 and back; if it does not come back the same,
    // the code page has no such letter and the original stays. For example, the micro sign's upper
    // case is a Greek capital that Windows-1252 cannot hold, so the micro sign is kept.
    return text::fromCp1252(text::toCp1252(QString(mapped))) == QString(mapped) ? mapped : original;
}

} // namespace

std::string ProperCase(const std::string& Text)
{
    QString s = text::fromCp1252(Text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        // Only index 0 is raised; every later character is lowered, even after a blank: "red ARMY"
        // gives "Red army".
        s[i] = mappedWithin1252(c, i == 0 ? c.toUpper() : c.toLower());
    }
    return text::toCp1252(s);
}

std::string_view TrimBlanks(std::string_view Text, std::string_view Blanks)
{
    // The blanks are one or two characters, compared in place: a library load trims every
    // line of thousands of definitions.
    auto blank = [Blanks](char c) {
        for (char b : Blanks) {
            if (c == b)
                return true;
        }
        return false;
    };
    size_t first = 0, end = Text.size();
    while (first < end && blank(Text[first]))
        ++first;
    // An empty or all-blank text returns an empty view. Past this point Text[first] is not a
    // blank, so the backward loop below stops at first and needs no bound check.
    if (first == end)
        return {};
    while (blank(Text[end - 1]))
        --end;
    return Text.substr(first, end - first);
}

std::string TrimSpaces(const std::string& Text) { return std::string(TrimBlanks(Text, " ")); }

bool IsBlank(std::string_view Text)
{
    // An empty text finds nothing and so counts as blank.
    return Text.find_first_not_of(' ') == std::string_view::npos;
}

bool SameName(const std::string& Name, const std::string& Shown)
{
    // Only Name is trimmed; Shown is compared as it is given.
    return QString::compare(
               text::fromCp1252(TrimSpaces(Name)), text::fromCp1252(Shown), Qt::CaseInsensitive)
        == 0;
}

std::string GetFilePath(const std::string& Text)
{
    size_t last = Text.rfind('\\');
    // "maps\\a\\b.tnt" gives "maps\\a".
    return last == std::string::npos ? Text : Text.substr(0, last);
}

std::string GetFileName(const std::string& Text)
{
    size_t last = Text.rfind('\\');
    // "maps\\a\\b.tnt" gives "b.tnt"; a text ending in "\\" gives an empty name.
    return last == std::string::npos ? Text : Text.substr(last + 1);
}

std::string memberNameProblem(std::string_view Name)
{
    if (Name.find_first_of("\\/") != std::string_view::npos)
        return "holds \"\\\" or \"/\"";
    // Only the exact text ".." is refused; "." and an empty name pass.
    if (Name == "..")
        return "names the folder above";
    return {};
}

void LettersOnly(std::string& text)
{
    std::string letters;
    for (char c : text) {
        // Only ASCII letters count, so bytes of accented Windows-1252 letters are dropped too.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letters.push_back(c);
    }
    text = std::move(letters);
}

std::string SplitFirstFolder(std::string& path)
{
    size_t slash = path.find('\\');
    if (slash == std::string::npos)
        return path;
    std::string first = path.substr(0, slash);
    // The separator is erased along with the first folder: "maps\\x\\y" returns "maps" and leaves
    // "x\\y".
    path.erase(0, slash + 1);
    return first;
}
