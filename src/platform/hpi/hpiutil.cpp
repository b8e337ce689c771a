// The archive library's calls: handles for open archives, members and packs over the reader and
// the packer. Every call checks its handle and catches every failure, so misuse returns 0.
#include "platform/hpi/hpiutil.h"

#include "platform/hpi/hpi_archive.h"
#include "platform/hpi/hpi_output.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/large_arrays.h"

#include <climits>
#include <list>
#include <map>
#include <memory>
#include <mutex>

namespace hpi {

namespace {

// Handles of every kind come from one counter, so a handle of one kind is never taken for one
// of another kind.
int32_t nextHandle()
{
    static std::mutex mutex;
    static int32_t next = 0;
    std::lock_guard lock(mutex);
    // Wraps from INT32_MAX back to 1 rather than overflowing, so a handle is never 0, which every
    // call reads as failure, and never negative.
    next = next == INT32_MAX ? 1 : next + 1;
    return next;
}

// Maps handles to shared owners under one lock; get hands out a shared pointer, so an item a call
// is using stays alive even if another thread takes its handle meanwhile.
template <class T> class HandleTable
{
public:
    int32_t add(std::shared_ptr<T> item)
    {
        std::lock_guard lock(mMutex);
        int32_t handle = nextHandle();
        // Once the counter has wrapped, a number still held by a live item is skipped, so an old
        // handle never comes to name a new item.
        while (mItems.count(handle))
            handle = nextHandle();
        mItems.emplace(handle, std::move(item));
        return handle;
    }
    std::shared_ptr<T> get(int32_t handle)
    {
        std::lock_guard lock(mMutex);
        auto it = mItems.find(handle);
        return it == mItems.end() ? nullptr : it->second;
    }
    // Removes the handle at once; the table's share ends when the caller drops the result, as
    // HPIClose and HPICloseFile do.
    std::shared_ptr<T> take(int32_t handle)
    {
        std::lock_guard lock(mMutex);
        auto it = mItems.find(handle);
        if (it == mItems.end())
            return nullptr;
        auto item = std::move(it->second);
        mItems.erase(it);
        return item;
    }

private:
    std::mutex mMutex;
    std::map<int32_t, std::shared_ptr<T>> mItems;
};

// Each kind has its own table, built on first use; with one shared counter, an archive handle
// looked up in members() finds nothing.
HandleTable<const HpiArchive>& archives()
{
    static HandleTable<const HpiArchive> table;
    return table;
}

HandleTable<HpiMember>& members()
{
    static HandleTable<HpiMember> table;
    return table;
}

HandleTable<HpiPack>& packs()
{
    static HandleTable<HpiPack> table;
    return table;
}

// The whole member, or nothing when it is missing or damaged.
std::optional<std::vector<uint8_t>> readMember(
    const std::shared_ptr<const HpiArchive>& arch, const std::string& memberPath)
{
    if (!arch)
        return std::nullopt;
    int index = arch->find(memberPath);
    if (index < 0)
        return std::nullopt;
    HpiMember member(arch, arch->files()[size_t(index)]);
    std::vector<uint8_t> bytes;
    // Sized before reading so the whole member lands in one buffer; large members get the
    // huge-page hint.
    large_arrays::resize(bytes, member.size());
    // A short read counts as a damaged member, so callers get all the bytes or none.
    if (member.read(0, bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

// The archives opened last by path, each with what its file was when it was opened. A look-up
// checks the file again, so a cached archive is never read after its file changed.
class ArchiveCache
{
public:
    std::shared_ptr<const HpiArchive> get(const std::string& path)
    {
        // The file is stamped before the lock is taken; opening an archive below does hold the
        // lock, so look-ups wait for it.
        const FileStamp now = FileStamp::of(path);
        std::lock_guard lock(mMutex);
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if (it->path != path)
                continue;
            // A hit needs the file to exist and match its stamp exactly; splice moves the entry to
            // the front, keeping the list in order of last use.
            if (now.found && it->stamp == now) {
                mEntries.splice(mEntries.begin(), mEntries, it);
                return mEntries.front().archive;
            }
            // A stale entry is dropped; a path is added only after its old entry is gone, under
            // the same lock, so there is at most one and the search can stop.
            mEntries.erase(it);
            break;
        }
        // A file gone from disk gives null even if an older archive of it was cached.
        if (!now.found)
            return nullptr;
        auto source = openFileSource(path);
        if (!source)
            return nullptr;
        auto archive = std::make_shared<const HpiArchive>(std::move(source));
        mEntries.push_front({ path, now, archive });
        // Past eight archives the least recently used is dropped; callers already holding its
        // shared pointer keep it alive.
        if (mEntries.size() > Capacity)
            mEntries.pop_back();
        return archive;
    }

    void clear()
    {
        std::lock_guard lock(mMutex);
        mEntries.clear();
    }

private:
    static constexpr size_t Capacity = 8;

    struct Entry
    {
        std::string path;
        FileStamp stamp;
        std::shared_ptr<const HpiArchive> archive;
    };

    std::mutex mMutex;
    std::list<Entry> mEntries; // most recently used first
};

ArchiveCache& openArchives()
{
    static ArchiveCache cache;
    return cache;
}

// A handle for the member of the archive that find gives; 0 when there is none or it is unsound.
template <class FindArchive> int32_t openMember(FindArchive find, const std::string& memberPath)
{
    // find is either a handle look-up or the cache, so HPIOpenFile and openCachedMember share one
    // path and one catch.
    try {
        auto arch = find();
        if (!arch)
            return 0;
        int index = arch->find(memberPath);
        if (index < 0)
            return 0;
        // The member is built over the shared archive itself, not over the handle or cache entry
        // it was found through.
        return members().add(std::make_shared<HpiMember>(arch, arch->files()[size_t(index)]));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

int32_t HPIOpen(const std::string& archivePath)
{
    try {
        // No cache here: every call opens the file anew and gets a handle of its own.
        auto source = openFileSource(archivePath);
        if (!source)
            return 0;
        return archives().add(std::make_shared<const HpiArchive>(std::move(source)));
    } catch (const std::exception&) {
        return 0;
    }
}

// Members opened from the archive keep working until they are closed themselves.
void HPIClose(int32_t archive) { archives().take(archive); }

int32_t HPIGetFiles(int32_t archive, int32_t cursor, std::string& memberPath)
{
    auto arch = archives().get(archive);
    // Worked case for three files: cursor 0 fills file 0's path and returns 1, cursor 2 returns 3,
    // and cursor 3 clears memberPath and returns 0, ending the listing.
    if (!arch || cursor < 0 || size_t(cursor) >= arch->files().size()) {
        memberPath.clear();
        return 0;
    }
    memberPath = arch->files()[size_t(cursor)].path;
    return cursor + 1;
}

FileStamp HPIArchiveStamp(int32_t archive)
{
    auto arch = archives().get(archive);
    return arch ? arch->stamp() : FileStamp {};
}

bool HPIForEachFile(int32_t archive, const std::function<void(const std::string&)>& visit)
{
    auto arch = archives().get(archive);
    if (!arch)
        return false;
    // arch holds the archive for the whole listing, so closing its handle on another thread
    // meanwhile does not cut it short.
    for (const MemberEntry& file : arch->files())
        visit(file.path);
    return true;
}

int32_t HPIOpenFile(int32_t archive, const std::string& memberPath)
{
    return openMember([&] { return archives().get(archive); }, memberPath);
}

int32_t HPIMemberSize(int32_t member)
{
    auto m = members().get(member);
    return m ? int32_t(m->size()) : -1;
}

int32_t HPIGet(void* destination, int32_t member, int32_t offset, int32_t count)
{
    if (!destination || offset < 0 || count <= 0)
        return 0;
    try {
        auto m = members().get(member);
        if (!m)
            return 0;
        // read may copy fewer than count bytes near the member's end; that count is what is
        // returned.
        return int32_t(
            m->read(uint64_t(offset), static_cast<uint8_t*>(destination), size_t(count)));
    } catch (const std::exception&) {
        return 0;
    }
}

void HPICloseFile(int32_t member) { members().take(member); }

int32_t HPIExtractFile(int32_t archive, const std::string& memberPath, const std::string& filePath)
{
    try {
        auto bytes = readMember(archives().get(archive), memberPath);
        if (!bytes)
            return 0;
        // 1 is returned only once commit has run; a failure while writing or committing throws
        // into the catch and gives 0.
        OutputFile out(filePath);
        out.writeAt(0, bytes->data(), bytes->size());
        out.commit();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

std::optional<std::vector<uint8_t>> HPIReadFile(int32_t archive, const std::string& memberPath)
{
    try {
        return readMember(archives().get(archive), memberPath);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> readArchiveMember(
    const std::string& archivePath, const std::string& memberPath)
{
    try {
        return readMember(openArchives().get(archivePath), memberPath);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int32_t openCachedMember(const std::string& archivePath, const std::string& memberPath)
{
    return openMember([&] { return openArchives().get(archivePath); }, memberPath);
}

void closeCachedArchives() { openArchives().clear(); }

int32_t HPICreate(const std::string& archivePath, ProgressCallback callback)
{
    if (archivePath.empty())
        return 0;
    try {
        return packs().add(std::make_shared<HpiPack>(archivePath, callback));
    } catch (const std::exception&) {
        return 0;
    }
}

// This call reports nothing, so a member it cannot take makes the whole pack fail instead.
void HPIAddFile(int32_t pack, const std::string& memberPath, const std::string& sourcePath)
{
    auto p = packs().get(pack);
    if (!p)
        return;
    try {
        if (!p->addFile(memberPath, sourcePath))
            p->markBroken();
    } catch (const std::exception&) {
        p->markBroken();
    }
}

int32_t HPIAddFileFromMemory(
    int32_t pack, const std::string& memberPath, const void* data, int32_t size)
{
    // A size of 0 with null data is allowed and adds an empty member; a negative size, or null
    // data with bytes to copy, is refused.
    if (size < 0 || (size > 0 && !data))
        return 0;
    try {
        auto p = packs().get(pack);
        if (!p)
            return 0;
        auto bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied now, so the caller's buffer may be freed as soon as this returns.
        std::vector<uint8_t> copy(bytes, bytes + size);
        return p->addMemory(memberPath, std::move(copy)) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t HPIAddFileFromBytes(
    int32_t pack, const std::string& memberPath, std::shared_ptr<const MemberBytes> bytes)
{
    // Members over INT32_MAX bytes are refused, since HPIMemberSize and HPIGet measure members in
    // int32_t.
    if (!bytes || bytes->size() > uint64_t(INT32_MAX))
        return 0;
    try {
        auto p = packs().get(pack);
        if (!p)
            return 0;
        return p->addMade(memberPath, std::move(bytes)) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The pack is used up by this call, whatever its result.
int32_t HPIPackArchive(int32_t pack, int32_t method, PackError* error, ReplacedFile* replaced)
{
    // take, not get: the handle is gone before packing starts, so a second call with it reports no
    // archive being built.
    auto p = packs().take(pack);
    PackError ignored;
    // Without an error pointer the reason is written to a local and dropped.
    PackError& why = error ? *error : ignored;
    if (!p) {
        why.reason = "no archive is being built";
        return 0;
    }
    return p->pack(method, why, replaced) ? 1 : 0;
}

} // namespace hpi
