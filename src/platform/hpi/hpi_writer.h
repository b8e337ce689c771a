// Writing an archive: members gathered into a folder tree, then packed in the game's layout.
#pragma once

#include "platform/hpi/hpi_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hpi {

// A pack being put together. Members keep their order of addition inside each folder; names of
// one folder compare ignoring ASCII case.
class HpiPack
{
public:
    HpiPack(std::string archivePath, ProgressCallback callback);

    // False when a component of the path holds a NUL, or when the path clashes with a member or
    // folder already added. Empty components are written as empty names.
    bool addMemory(const std::string& memberPath, std::vector<uint8_t> bytes);
    // Bytes made while packing; what they are made from must stay unchanged until then.
    bool addMade(const std::string& memberPath, std::shared_ptr<const MemberBytes> bytes);
    // The source is read when packing starts, so it must stay in place until then.
    bool addFile(const std::string& memberPath, const std::string& sourcePath);
    // A refused member makes packing fail instead of writing an archive without it.
    void markBroken() { mBroken = true; }

    // Compresses and writes the archive beside its target, then renames it into place; false on
    // any failure, which leaves an existing archive as it was, and error says why. With
    // replaced, only while the target is still the file expected.
    bool pack(int32_t method, PackError& error, ReplacedFile* replaced = nullptr);

    struct Node
    {
        std::string name;
        bool folder = false;
        std::vector<size_t> children; // into mNodes
        std::unordered_map<std::string, size_t> lookup; // folded name -> child
        size_t member = 0; // into mMembers, for a file
    };
    struct Member
    {
        std::vector<uint8_t> bytes;
        std::string sourcePath; // read when packing starts, when not empty
        std::shared_ptr<const MemberBytes> made; // when set, the bytes come from it instead
        uint64_t size() const { return made ? made->size() : bytes.size(); }
    };

private:
    bool insert(const std::string& memberPath, Member member);

    std::string mArchivePath;
    ProgressCallback mCallback;
    std::vector<Node> mNodes; // mNodes[0] is the root folder
    std::vector<Member> mMembers;
    bool mBroken = false;
};

} // namespace hpi
