// Large reads decoded on several threads, members made while packing, and the cache of open
// archives.
#include "hpi_test_support.h"

#include "platform/format_error.h"
#include "platform/hpi/hpi_archive.h"
#include "platform/hpi/hpi_source.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/parallel.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

using namespace hpitest;

namespace {

constexpr size_t Chunk = 65536;
const std::string Member = "maps\\big.tnt";

// Restores the read threads to one per processor whatever a test set.
class ParallelReads : public ProgramTest
{
protected:
    void TearDown() override { parallel::setThreadCount(0); }

    QTemporaryDir dir;
    std::string path = pathIn(dir, "big.ufo");
    std::vector<uint8_t> data = tileLikeBytes(10 * Chunk + 300, 5);

    // Offsets of the chunk headers of a method-2 archive, which is not enciphered.
    std::vector<size_t> chunkHeaders(const std::vector<uint8_t>& bytes) const
    {
        std::vector<size_t> found;
        const std::string sqsh = "SQSH";
        for (auto it = bytes.begin();
             (it = std::search(it, bytes.end(), sqsh.begin(), sqsh.end())) != bytes.end(); ++it)
            found.push_back(size_t(it - bytes.begin()));
        return found;
    }

    // What reading the whole member throws, read with the archive's bytes in memory.
    std::optional<FormatError> failureOfWholeRead(const std::vector<uint8_t>& bytes) const
    {
        auto archive = std::make_shared<const hpi::HpiArchive>(hpi::memorySource(bytes));
        hpi::HpiMember member(archive, archive->files()[size_t(archive->find(Member))]);
        std::vector<uint8_t> out(member.size());
        try {
            member.read(0, out.data(), out.size());
        } catch (const FormatError& error) {
            return error;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(ParallelReads, EveryThreadCountReadsTheSameBytesForWholeAndPartReads)
{
    ASSERT_TRUE(packMembers(path, { { Member, data } }, 2));
    struct Range
    {
        size_t offset, count;
    };
    // Whole chunks only, starting and ending inside chunks, and the short last chunk.
    const Range ranges[] = { { 0, data.size() }, { 7, 9 * Chunk }, { Chunk, 4 * Chunk },
        { 3 * Chunk - 1, 5 * Chunk + 2 }, { 5 * Chunk, data.size() - 5 * Chunk } };
    for (unsigned threads : { 1u, 2u, 7u }) {
        parallel::setThreadCount(threads);
        const int32_t archive = hpi::HPIOpen(path);
        ASSERT_GT(archive, 0);
        EXPECT_TRUE(hpi::HPIReadFile(archive, Member) == data) << threads << " threads";
        const int32_t member = hpi::HPIOpenFile(archive, Member);
        EXPECT_EQ(hpi::HPIMemberSize(member), int32_t(data.size()));
        // A small read first leaves a chunk in the member's cache, which a run of whole chunks
        // then has to go round.
        std::vector<uint8_t> small(10);
        ASSERT_EQ(hpi::HPIGet(small.data(), member, int32_t(6 * Chunk + 3), 10), 10);
        for (const Range& r : ranges) {
            std::vector<uint8_t> out(r.count + 1, 0xEE);
            ASSERT_EQ(hpi::HPIGet(out.data(), member, int32_t(r.offset), int32_t(r.count)),
                int32_t(r.count));
            EXPECT_TRUE(std::equal(out.begin(), out.end() - 1, data.begin() + long(r.offset)))
                << threads << " threads, " << r.offset << "+" << r.count;
            EXPECT_EQ(out.back(), 0xEE) << "nothing written past the range";
        }
        hpi::HPICloseFile(member);
        hpi::HPIClose(archive);
    }
    EXPECT_EQ(hpi::HPIMemberSize(0), -1);
}

TEST_F(ParallelReads, TheFirstDamagedChunkIsTheOneReportedWhateverTheThreads)
{
    ASSERT_TRUE(packMembers(path, { { Member, data } }, 2));
    std::vector<uint8_t> bytes = readBytes(path);
    const std::vector<size_t> chunks = chunkHeaders(bytes);
    ASSERT_EQ(chunks.size(), 11u);
    bytes[chunks[8] + 15] ^= 1; // checksums of chunks 3 and 8
    bytes[chunks[3] + 15] ^= 1;
    for (unsigned threads : { 1u, 4u, 11u }) {
        parallel::setThreadCount(threads);
        const std::optional<FormatError> failure = failureOfWholeRead(bytes);
        ASSERT_TRUE(failure.has_value()) << threads << " threads";
        EXPECT_EQ(failure->offset(), chunks[3] + 15) << threads << " threads";
        EXPECT_NE(std::string(failure->what()).find("checksum"), std::string::npos);
    }
    // Through the library's calls the damaged member fails and nothing is half returned.
    writeBytes(path, bytes);
    const int32_t archive = hpi::HPIOpen(path);
    EXPECT_FALSE(hpi::HPIReadFile(archive, Member).has_value());
    const int32_t member = hpi::HPIOpenFile(archive, Member);
    std::vector<uint8_t> out(data.size());
    EXPECT_EQ(hpi::HPIGet(out.data(), member, 0, int32_t(out.size())), 0);
    EXPECT_EQ(hpi::HPIGet(out.data(), member, 0, int32_t(3 * Chunk)), int32_t(3 * Chunk))
        << "the chunks before the damage still read";
    hpi::HPICloseFile(member);
    hpi::HPIClose(archive);
}

namespace {

// Bytes made on demand: byte i is a function of i, and every range asked for is recorded.
class CountingBytes : public hpi::MemberBytes
{
public:
    explicit CountingBytes(uint64_t size)
        : mSize(size)
    { }
    uint64_t size() const override { return mSize; }
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override
    {
        for (size_t i = 0; i < count; ++i)
            destination[i] = byteAt(offset + i);
        mAsked += count;
    }
    static uint8_t byteAt(uint64_t i) { return uint8_t((i * 7) ^ (i >> 9)); }
    mutable std::atomic<uint64_t> mAsked { 0 };

private:
    uint64_t mSize;
};

} // namespace

TEST_F(ParallelReads, AMadeMemberPacksToTheSameArchiveAsItsBytesFromMemory)
{
    const uint64_t size = 5 * Chunk + 11;
    std::vector<uint8_t> plain(size);
    for (uint64_t i = 0; i < size; ++i)
        plain[i] = CountingBytes::byteAt(i);
    for (int32_t method : { 1, 2 }) {
        const std::string fromMemory = pathIn(dir, "memory.ufo"), made = pathIn(dir, "made.ufo");
        ASSERT_TRUE(packMembers(fromMemory, { { "a.txt", { 1, 2 } }, { Member, plain } }, method));
        for (unsigned threads : { 1u, 3u }) {
            parallel::setThreadCount(threads);
            const int32_t pack = hpi::HPICreate(made, nullptr);
            ASSERT_EQ(hpi::HPIAddFileFromMemory(pack, "a.txt", "\x01\x02", 2), 1);
            auto bytes = std::make_shared<CountingBytes>(size);
            ASSERT_EQ(hpi::HPIAddFileFromBytes(pack, Member, bytes), 1);
            EXPECT_EQ(bytes->mAsked, 0u) << "nothing is made before packing";
            ASSERT_EQ(hpi::HPIPackArchive(pack, method), 1);
            EXPECT_EQ(bytes->mAsked, size) << "every byte made once";
            EXPECT_TRUE(readBytes(made) == readBytes(fromMemory))
                << "method " << method << ", " << threads << " threads";
        }
    }
    parallel::setThreadCount(0);
    const int32_t pack = hpi::HPICreate(pathIn(dir, "refused.ufo"), nullptr);
    EXPECT_EQ(hpi::HPIAddFileFromBytes(pack, Member, nullptr), 0);
    EXPECT_EQ(hpi::HPIAddFileFromBytes(pack, Member, std::make_shared<CountingBytes>(1u << 31)), 0)
        << "larger than an archive member can be";
    EXPECT_EQ(hpi::HPIAddFileFromBytes(0, Member, std::make_shared<CountingBytes>(3)), 0);
    hpi::HPIPackArchive(pack, 0);
}

namespace {

// Made bytes that cannot be made from one chunk on, as when the memory for them runs out.
class FailingBytes : public CountingBytes
{
public:
    FailingBytes(uint64_t size, uint64_t failsFrom)
        : CountingBytes(size)
        , mFailsFrom(failsFrom)
    { }
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override
    {
        if (offset >= mFailsFrom)
            throw std::runtime_error("chunk " + std::to_string(offset / Chunk) + " went wrong");
        CountingBytes::copy(offset, destination, count);
    }

private:
    uint64_t mFailsFrom;
};

} // namespace

// A member that fails while it is packed fails the pack with the first failing chunk's reason,
// on one thread as on several, and the archive it was to replace stays as it was.
TEST_F(ParallelReads, AMemberThatFailsWhilePackedLeavesTheOldArchive)
{
    ASSERT_TRUE(packMembers(path, { { "a.txt", { 1, 2 } } }, 2));
    const std::vector<uint8_t> old = readBytes(path);
    for (unsigned threads : { 1u, 4u }) {
        for (uint64_t failsAt : { uint64_t(0), 3 * Chunk, 40 * Chunk }) {
            parallel::setThreadCount(threads);
            const int32_t pack = hpi::HPICreate(path, nullptr);
            ASSERT_EQ(hpi::HPIAddFileFromBytes(
                          pack, Member, std::make_shared<FailingBytes>(48 * Chunk, failsAt)),
                1);
            hpi::PackError error;
            EXPECT_EQ(hpi::HPIPackArchive(pack, 2, &error), 0);
            EXPECT_EQ(error.reason, "chunk " + std::to_string(failsAt / Chunk) + " went wrong")
                << threads << " threads";
            EXPECT_EQ(readBytes(path), old);
        }
    }
    parallel::setThreadCount(0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no leftovers";
}

TEST_F(ParallelReads, TheArchiveCacheNeverReadsAFileThatChangedOrWent)
{
    const std::string first = pathIn(dir, "lib.hpi"), second = pathIn(dir, "next.hpi");
    ASSERT_TRUE(packMembers(first, { { "a.sct", { 1, 2, 3 } }, { "b.sct", { 4 } } }, 2));
    ASSERT_TRUE(packMembers(second, { { "a.sct", { 9, 9 } } }, 1));
    auto read = [](const std::string& archive, const std::string& member) {
        std::optional<std::vector<uint8_t>> bytes;
        const int32_t m = hpi::openCachedMember(archive, member);
        if (m == 0)
            return bytes;
        bytes.emplace(size_t(hpi::HPIMemberSize(m)));
        if (hpi::HPIGet(bytes->data(), m, 0, int32_t(bytes->size())) != int32_t(bytes->size()))
            bytes.reset();
        hpi::HPICloseFile(m);
        return bytes;
    };
    EXPECT_EQ(read(first, "A.SCT"), (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(read(first, "b.sct"), (std::vector<uint8_t> { 4 }));
    EXPECT_FALSE(read(first, "c.sct").has_value());
    EXPECT_EQ(hpi::readArchiveMember(first, "a.sct"), (std::vector<uint8_t> { 1, 2, 3 }));

    // Replaced as a save replaces it, by a new file renamed over the old one.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(first)));
    ASSERT_TRUE(QFile::rename(QString::fromStdString(second), QString::fromStdString(first)));
    EXPECT_EQ(read(first, "a.sct"), (std::vector<uint8_t> { 9, 9 }));
    EXPECT_FALSE(hpi::readArchiveMember(first, "b.sct").has_value());

    // Gone from the disk: the open file the cache held is not read any more.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(first)));
    EXPECT_FALSE(read(first, "a.sct").has_value());
    EXPECT_FALSE(hpi::readArchiveMember(first, "a.sct").has_value());
    EXPECT_EQ(hpi::openCachedMember(dir.path().toStdString(), "a.sct"), 0) << "a folder";

    // More archives than the cache holds each still read.
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) {
        many.push_back(pathIn(dir, std::to_string(i) + ".hpi"));
        ASSERT_TRUE(packMembers(many.back(), { { "x", { uint8_t(i) } } }, 2));
    }
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(hpi::readArchiveMember(many[size_t(i)], "x"),
                (std::vector<uint8_t> { uint8_t(i) }));
    hpi::closeCachedArchives();
    EXPECT_EQ(hpi::readArchiveMember(many[0], "x"), (std::vector<uint8_t> { 0 }));
}
