// Writes the sample game folder.
#include "sample_game/sample_game.h"

#include "archive_index/hpi_index.h"
#include "platform/atomic_file.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/ui.h"
#include "sample_game/sample_parts.h"

#include <QDir>

#include <stdexcept>

namespace sample {

namespace {

// Answers for the editor's code while the sample is written: there is no one to ask, and any
// message it would show means that something went wrong.
class MessageCatcher : public ui::WindowlessBackend
{
public:
    MessageCatcher()
        : mPrevious(ui::setBackend(this))
    { }
    ~MessageCatcher() override { ui::setBackend(mPrevious); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    int msgBox(const QString& prompt, int style, const QString&) override
    {
        if (mMessage.isEmpty())
            mMessage = prompt;
        // Saving asks before it replaces an archive holding other files: it may not.
        return (style & ui::ButtonsMask) == ui::vbYesNo ? ui::vbNo : ui::vbOK;
    }

    // Throws with the first message shown since the last check, as said about what.
    void check(const std::string& what)
    {
        if (mMessage.isEmpty())
            return;
        const std::string message = mMessage.toStdString();
        mMessage.clear();
        throw std::runtime_error(what + ": " + message);
    }

private:
    ui::Backend* mPrevious;
    QString mMessage;
};

const char* const MarkerText
    = "This folder was made by Quorvane's make_sample_game: sections, features and two maps\r\n"
      "drawn and written by the editor itself, to try it without the game. It stands in for\r\n"
      "the game's folder when none is found. Maps saved here are kept: the folder is only\r\n"
      "written when it holds no sample yet.\r\n";

} // namespace

void writeArchive(const std::string& path, const std::function<bool(int32_t pack)>& addMembers)
{
    const int32_t pack = hpi::HPICreate(path, nullptr);
    if (pack == 0)
        throw std::runtime_error(path + ": the archive could not be created");
    if (!addMembers(pack)) {
        hpi::HPIPackArchive(pack, 0); // lets go of the pack without writing it
        throw std::runtime_error(path + ": a member could not be added to the archive");
    }
    hpi::PackError why;
    if (hpi::HPIPackArchive(pack, 2, &why) == 0)
        throw std::runtime_error(
            path + ": " + (why.reason.empty() ? std::string("not written") : why.reason));
}

void writeArchive(const std::string& path, const std::vector<Member>& members)
{
    writeArchive(path, [&](int32_t pack) {
        for (const Member& m : members) {
            const int32_t size = int32_t(m.bytes.size());
            if (hpi::HPIAddFileFromMemory(pack, m.path, m.bytes.data(), size) == 0)
                return false;
        }
        return true;
    });
}

void writeSampleGame(const std::string& folder)
{
    if (!QDir().mkpath(QString::fromStdString(folder)))
        throw std::runtime_error(folder + ": the folder could not be made");
    MessageCatcher messages;
    const std::string base = folder + "/";
    writeSectionArchive(base + SectionArchive);
    messages.check(base + SectionArchive);
    writeFeatureArchive(base + FeatureArchive);
    messages.check(base + FeatureArchive);
    writeMaps(folder);
    messages.check(base + "maps");
    const std::string marker = base + SampleGameMarker;
    const WriteResult written = writeFileAtomically(QString::fromStdString(marker), MarkerText);
    if (!written)
        throw std::runtime_error(marker + ": " + written.reason.toStdString());
}

} // namespace sample
