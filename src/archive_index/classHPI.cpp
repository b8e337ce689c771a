// The game archive index.
#include "archive_index/classHPI.h"

#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/ui.h"

#include <QFileInfo>

#include <utility>

namespace {

// Members of a top folder are indexed only when they look like files.
bool hasDot(const std::string& member) { return member.find('.') != std::string::npos; }

// Matching is on the lowered member against entries from featureExcludeTexts, which are already
// lowered and wrapped in backslashes, so an entry only matches a whole folder name: with the entry
// "trees", "Features\Trees\pine.tdf" lowers to contain "\trees\" and is excluded.
bool excludedFeature(const std::string& member, const std::vector<std::string>& excludeTexts)
{
    if (excludeTexts.empty())
        return false;
    const std::string lowerMember = text::toLowerAscii(member);
    for (const std::string& entry : excludeTexts) {
        if (lowerMember.find(entry) != std::string::npos)
            return true;
    }
    return false;
}

// The group a member goes to, by the leading characters of its path.
int16_t targetOf(const std::string& member, const std::vector<std::string>& excludeTexts)
{
    // Prefixes are tried in order and the first match wins; a member that passes a prefix but has
    // no dot in its path is still NotIndexed.
    auto begins
        = [&member](const char* prefix) { return text::startsWithIgnoreCase(member, prefix); };
    int16_t target = classHPI::NotIndexed;
    if (begins("sections"))
        target = classHPI::Sections;
    else if (begins("features"))
        target = excludedFeature(member, excludeTexts) ? classHPI::NotIndexed
                                                       : int16_t(classHPI::Features);
    else if (begins("anims"))
        target = classHPI::Anims;
    else if (begins("objects3d"))
        target = classHPI::Objects3d;
    else if (begins("ai"))
        target = classHPI::AIProfile;
    return hasDot(member) ? target : classHPI::NotIndexed;
}

// Drops the first three and the last four characters: "ai\hard.txt" (11 long) gives substr(3, 4) =
// "hard". Under 7 characters the length would go negative, so such members are skipped; a name
// already known in any case is not added twice.
void addAIProfile(const std::string& member)
{
    if (member.size() < 7)
        return;
    std::string name = member.substr(3, member.size() - 7);
    for (const std::string& known : AIProfiles) {
        if (text::equalsIgnoreCase(known, name))
            return;
    }
    AIProfiles.push_back(name);
}

// Two spellings of one archive file on disk count as the same archive.
bool sameArchive(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    // canonicalFilePath is empty for a path that does not exist, so then only identical spellings
    // count as the same.
    const QString canonical = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !canonical.isEmpty()
        && canonical == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

} // namespace

// Groups are made on first use; a number outside 0..GroupCount-1 gives nullptr, which callers
// below treat as an empty group.
classHPIGroup* classHPI::group(int16_t number)
{
    if (number < 0 || number >= GroupCount)
        return nullptr;
    if (!Groups[size_t(number)])
        Groups[size_t(number)] = std::make_unique<classHPIGroup>();
    return Groups[size_t(number)].get();
}

void classHPI::Initialize()
{
    // A command run from the event pump of a walk must not pull the lists from under it.
    if (mWalking)
        return;
    // Bumped before the groups are emptied, and it is created here for any group not yet made.
    ++mChanges;
    for (int16_t i = 0; i < GroupCount; ++i)
        group(i)->Initialize();
}

std::vector<std::string> classHPI::featureExcludeTexts()
{
    // Empty entries are skipped, so they exclude nothing.
    std::vector<std::string> texts;
    for (const std::string& entry : FeatureExcludes) {
        if (!entry.empty())
            texts.push_back('\\' + text::toLowerAscii(entry) + '\\');
    }
    return texts;
}

classHPI::ListedArchive classHPI::ListArchive(
    const std::string& archivePath, const std::vector<std::string>& excludeTexts)
{
    ListedArchive listed;
    const int32_t archive = hpi::HPIOpen(archivePath);
    if (archive == 0)
        return listed;
    listed.opened = true;
    try {
        // The first walk only counts, so the second can fill the list without regrowing it.
        size_t count = 0;
        hpi::HPIForEachFile(archive, [&count](const std::string&) { ++count; });
        listed.members.reserve(count);
        std::string member;
        hpi::HPIForEachFile(archive, [&](const std::string& path) {
            member = path;
            TrimAtNull(member);
            ListedMember entry;
            entry.target = targetOf(member, excludeTexts);
            // NotIndexed members stay in the list with an empty path; only targets of 0 or more
            // get a key and the archive path.
            if (entry.target != NotIndexed)
                entry.path = member;
            if (entry.target >= 0) {
                entry.key = classHPIGroup::nameKey(entry.path);
                entry.archive = archivePath;
            }
            listed.members.push_back(std::move(entry));
        });
    } catch (const std::exception&) {
        // A listing that breaks off keeps the members listed so far.
    }
    hpi::HPIClose(archive);
    return listed;
}

void classHPI::LoadHPI(const std::string& archivePath)
{
    if (mWalking)
        return;
    LoadListed(ListArchive(archivePath, featureExcludeTexts()));
}

void classHPI::LoadListed(ListedArchive listed)
{
    if (mWalking || !listed.opened)
        return;
    IndexArchive(listed);
}

bool classHPI::LoadHPIFirst(const std::string& archivePath)
{
    if (mWalking)
        return false;
    // The archive is listed before anything is cleared, so one that fails to open leaves the index
    // as it was.
    ListedArchive listed = ListArchive(archivePath, featureExcludeTexts());
    if (!listed.opened)
        return false;
    std::array<std::vector<std::string>, GroupCount> archives, members;
    for (int16_t g = 0; g < GroupCount; ++g)
        group(g)->CopyArrays(archives[size_t(g)], members[size_t(g)]);
    // The index is rebuilt with this archive's members first; the saved entries are then added
    // back, less blank ones and those of this same archive, whose members were just indexed again.
    Initialize();
    IndexArchive(listed);
    for (int16_t g = 0; g < GroupCount; ++g) {
        const std::vector<std::string>& files = members[size_t(g)];
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string& from = archives[size_t(g)][i];
            if (!IsBlank(files[i]) && !sameArchive(from, archivePath))
                group(g)->AddEntry(from, files[i]);
        }
    }
    return true;
}

void classHPI::IndexArchive(ListedArchive& listed)
{
    // mWalking stays set while the event pump runs, so Initialize and the loads return at once
    // when called from it; it is cleared after a caught error too.
    ++mChanges;
    mWalking = true;
    try {
        // The start-up window repaints and follows clicks while archives of thousands of
        // members are filed.
        ui::EventPace pace;
        for (ListedMember& member : listed.members) {
            // Strings are moved out of the member, so listed is spent once this returns.
            indexMember(member);
            pace.DoEvents();
        }
    } catch (const std::exception&) {
        // A walk that breaks off keeps the members indexed so far.
    }
    mWalking = false;
}

void classHPI::indexMember(ListedMember& member)
{
    if (member.target == AIProfile)
        addAIProfile(member.path);
    else if (member.target >= 0)
        group(member.target)
            ->AddEntry(std::move(member.archive), std::move(member.path), std::move(member.key));
}

void classHPI::CopyArrays(
    int16_t HPIGroup, std::vector<std::string>& HPIDest, std::vector<std::string>& FilesDest)
{
    if (classHPIGroup* g = group(HPIGroup)) {
        g->CopyArrays(HPIDest, FilesDest);
        return;
    }
    // An out-of-range group yields one empty string in each array rather than none.
    HPIDest.assign(1, std::string());
    FilesDest.assign(1, std::string());
}

// Unlike group, this never creates a group, so it also returns nullptr for a group not yet used.
const classHPIGroup* classHPI::groupSlots(int16_t HPIGroup) const
{
    if (HPIGroup < 0 || HPIGroup >= GroupCount)
        return nullptr;
    return Groups[size_t(HPIGroup)].get();
}

void classHPI::FindFile(
    int16_t HPIGroup, const std::string& SearchFile, std::string& HPIFile, std::string& Filename)
{
    // With an out-of-range group, HPIFile and Filename are left as the caller passed them.
    if (classHPIGroup* g = group(HPIGroup))
        g->FindFile(SearchFile, HPIFile, Filename);
}
