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

bool excludedFeature(const std::string& lowerMember)
{
    for (const std::string& entry : FeatureExcludes) {
        if (entry.empty())
            continue;
        if (lowerMember.find('\\' + text::toLowerAscii(entry) + '\\') != std::string::npos)
            return true;
    }
    return false;
}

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
    const QString canonical = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !canonical.isEmpty()
        && canonical == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

} // namespace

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
    for (int16_t i = 0; i < GroupCount; ++i)
        group(i)->Initialize();
}

void classHPI::LoadHPI(const std::string& archivePath)
{
    if (mWalking)
        return;
    const int32_t archive = hpi::HPIOpen(archivePath);
    if (archive == 0)
        return;
    IndexArchive(archive, archivePath);
}

bool classHPI::LoadHPIFirst(const std::string& archivePath)
{
    if (mWalking)
        return false;
    const int32_t archive = hpi::HPIOpen(archivePath);
    if (archive == 0)
        return false;
    std::array<std::vector<std::string>, GroupCount> archives, members;
    for (int16_t g = 0; g < GroupCount; ++g)
        group(g)->CopyArrays(archives[size_t(g)], members[size_t(g)]);
    Initialize();
    IndexArchive(archive, archivePath);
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

void classHPI::IndexArchive(int32_t archive, const std::string& archivePath)
{
    mWalking = true;
    try {
        std::string member;
        // The start-up window repaints and follows clicks while archives of thousands of
        // members are listed.
        ui::EventPace pace;
        int32_t cursor = hpi::HPIGetFiles(archive, 0, member);
        while (cursor != 0) {
            indexMember(archivePath, TrimAtNull(member));
            pace.DoEvents();
            member.clear();
            cursor = hpi::HPIGetFiles(archive, cursor, member);
        }
    } catch (const std::exception&) {
        // A listing that breaks off keeps the members indexed so far.
    }
    mWalking = false;
    hpi::HPIClose(archive);
}

void classHPI::indexMember(const std::string& archivePath, std::string member)
{
    auto begins = [&member](const char* prefix) {
        return text::startsWithIgnoreCase(member, prefix);
    };
    int16_t target = -1;
    if (begins("sections"))
        target = Sections;
    else if (begins("features"))
        target = excludedFeature(text::toLowerAscii(member)) ? -1 : Features;
    else if (begins("anims"))
        target = Anims;
    else if (begins("objects3d"))
        target = Objects3d;
    else if (begins("ai")) {
        if (hasDot(member))
            addAIProfile(member);
        return;
    }
    if (target >= 0 && hasDot(member))
        group(target)->AddEntry(archivePath, std::move(member));
}

void classHPI::CopyArrays(int16_t HPIGroup, std::vector<std::string>& HPIDest,
                          std::vector<std::string>& FilesDest)
{
    if (classHPIGroup* g = group(HPIGroup)) {
        g->CopyArrays(HPIDest, FilesDest);
        return;
    }
    HPIDest.assign(1, std::string());
    FilesDest.assign(1, std::string());
}

void classHPI::FindFile(int16_t HPIGroup, const std::string& SearchFile, std::string& HPIFile,
                        std::string& Filename)
{
    if (classHPIGroup* g = group(HPIGroup))
        g->FindFile(SearchFile, HPIFile, Filename);
}
