// The packer's folder tree: members gathered from their "\"-separated paths.
#include "platform/hpi/hpi_writer.h"

#include "platform/hpi/hpi_names.h"

namespace hpi {

namespace {

// Builds the folder tree a pack writes. Each member path is split at backslashes and walked from
// the root node, making folder nodes as needed and a file node for the last part, which indexes
// the member appended to mMembers. Each folder's lookup maps a case-folded name to its child, so
// clashes are found whatever the case, while children keeps the order of addition for the layout.
// The three add methods differ only in which Member field carries the bytes.
std::vector<std::string> splitMemberPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t sep = path.find('\\', from);
        // Empty parts are kept: "a\\\\b" gives "a", "", "b"; an empty path gives one empty name.
        parts.push_back(
            path.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
        if (sep == std::string::npos)
            return parts;
        from = sep + 1;
    }
}

} // namespace

HpiPack::HpiPack(std::string archivePath, ProgressCallback callback)
    : mArchivePath(std::move(archivePath))
    , mCallback(callback)
{
    mNodes.push_back(Node { std::string(), true, {}, {}, 0 });
}

bool HpiPack::insert(const std::string& memberPath, Member member)
{
    // An empty name is one the format holds (archives of other packers carry such members, kept
    // as read); a NUL would end the name early.
    std::vector<std::string> parts = splitMemberPath(memberPath);
    for (const auto& part : parts) {
        if (part.find('\0') != std::string::npos)
            return false;
    }
    // A refused path returns before any node is added: once a new node is made, every later part
    // is new too, so no clash can follow.
    size_t folder = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string key = foldCase(parts[i]);
        auto found = mNodes[folder].lookup.find(key);
        if (found != mNodes[folder].lookup.end()) {
            // A clash is a name already there at the last part, or a file where a folder is
            // needed.
            if (last || !mNodes[found->second].folder)
                return false;
            folder = found->second;
            continue;
        }
        size_t added = mNodes.size();
        // The member index is the slot filled below; folders leave it 0.
        mNodes.push_back(Node { parts[i], !last, {}, {}, last ? mMembers.size() : 0 });
        mNodes[folder].children.push_back(added);
        mNodes[folder].lookup.emplace(std::move(key), added);
        folder = added;
    }
    mMembers.push_back(std::move(member));
    return true;
}

bool HpiPack::addMemory(const std::string& memberPath, std::vector<uint8_t> bytes)
{
    return insert(memberPath, Member { std::move(bytes), std::string(), nullptr });
}

bool HpiPack::addMade(const std::string& memberPath, std::shared_ptr<const MemberBytes> bytes)
{
    return insert(memberPath, Member { {}, std::string(), std::move(bytes) });
}

bool HpiPack::addFile(const std::string& memberPath, const std::string& sourcePath)
{
    if (sourcePath.empty())
        return false;
    return insert(memberPath, Member { {}, sourcePath, nullptr });
}

} // namespace hpi
