// Packing: the game's directory layout, chunk data compressed on several threads, the trailer.
#include "platform/hpi/hpi_writer.h"

#include "platform/byte_reader.h"
#include "platform/hpi/hpi_chunk.h"
#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/hpi_output.h"
#include "platform/parallel.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <span>
#include <stdexcept>

namespace hpi {

namespace {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Where each node of the tree lands in the directory block.
struct Placement
{
    uint32_t nameOffset = 0;
    uint32_t blockOffset = 0; // folder node, or file record
    uint32_t dataOffset = 0; // files only
};

class Layout
{
public:
    explicit Layout(const std::vector<HpiPack::Node>& nodes)
        : mNodes(nodes)
        , mPlaces(nodes.size())
    { }

    // Offsets of every node; returns the end of the directory block.
    uint64_t place(size_t folder, uint64_t at)
    {
        mPlaces[folder].blockOffset = checked(at);
        const auto& children = mNodes[folder].children;
        at += HpiNodeSize + uint64_t(HpiEntrySize) * children.size();
        for (size_t child : children) {
            mPlaces[child].nameOffset = checked(at);
            at += mNodes[child].name.size() + 1;
            if (mNodes[child].folder) {
                at = place(child, at);
            } else {
                mPlaces[child].blockOffset = checked(at);
                at += HpiFileRecordSize;
            }
        }
        return at;
    }

    // File nodes, depth first in insertion order: the order of their data.
    void files(size_t folder, std::vector<size_t>& out) const
    {
        for (size_t child : mNodes[folder].children) {
            if (mNodes[child].folder)
                files(child, out);
            else
                out.push_back(child);
        }
    }

    Placement& operator[](size_t node) { return mPlaces[node]; }

    // The directory block from the root node on, in the order place() laid it out.
    void write(size_t folder, ByteWriter& w, const std::vector<HpiPack::Member>& members,
        uint8_t method) const
    {
        const auto& children = mNodes[folder].children;
        w.u32(uint32_t(children.size()));
        w.u32(uint32_t(mPlaces[folder].blockOffset + HpiNodeSize));
        for (size_t child : children) {
            w.u32(mPlaces[child].nameOffset);
            w.u32(mPlaces[child].blockOffset);
            w.u8(mNodes[child].folder ? HpiFolderFlag : 0);
        }
        for (size_t child : children) {
            w.bytes(mNodes[child].name.data(), mNodes[child].name.size());
            w.u8(0);
            if (mNodes[child].folder) {
                write(child, w, members, method);
                continue;
            }
            w.u32(mPlaces[child].dataOffset);
            w.u32(uint32_t(members[mNodes[child].member].size()));
            w.u8(method);
        }
    }

private:
    static uint32_t checked(uint64_t at)
    {
        if (at > UINT32_MAX)
            throw std::runtime_error("archive too large");
        return uint32_t(at);
    }

    const std::vector<HpiPack::Node>& mNodes;
    std::vector<Placement> mPlaces;
};

// Reports packing progress as the seventh and eighth of the callback's arguments, scaled to fit.
class Progress
{
public:
    Progress(ProgressCallback callback, uint64_t total)
        : mCallback(callback)
        , mTotal(total)
    {
        while ((mTotal >> mShift) > uint64_t(INT32_MAX))
            ++mShift;
    }
    // False when the callback asks to stop.
    bool report(uint64_t done) const
    {
        if (!mCallback)
            return true;
        return mCallback(0, 0, 0, 0, 0, 0, int32_t(done >> mShift), int32_t(mTotal >> mShift)) == 0;
    }

private:
    ProgressCallback mCallback;
    uint64_t mTotal;
    int mShift = 0;
};

// size plain bytes at data, or made by made from offset on, holding content; records are
// deflated by the coder of their member's records.
struct ChunkJob
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    const MemberBytes* made = nullptr;
    uint64_t offset = 0;
    MemberContent content = MemberContent::Mixed;
    RecordsCoder records = RecordsCoder::Fast;
};

// The chunks of a pack, compressed a bounded distance ahead of the writer that takes them in
// order, so that memory stays small on large packs. On one thread the writer compresses each
// chunk itself; on more, that many of the shared workers compress while the writer writes, and
// it compresses a chunk only when none of them has begun it.
class Chunks
{
public:
    Chunks(std::vector<ChunkJob> jobs, uint8_t method, unsigned threads)
        : mJobs(std::move(jobs))
        , mMethod(method)
        , mEncoded(mJobs.size())
        , mPieces(mJobs.size(), threads <= 1 ? 1 : threads + 1, size_t(std::max(1u, threads)) * 4,
              [this](size_t k) { mEncoded[k] = encode(mJobs[k]); })
    { }

    // The next chunk in job order, header and payload; rethrows the failure of its encoding.
    std::vector<uint8_t> next()
    {
        mPieces.wait(mTaken);
        return std::move(mEncoded[mTaken++]);
    }

private:
    std::vector<uint8_t> encode(const ChunkJob& job) const
    {
        if (!job.made)
            return encodeChunk(job.data, job.size, mMethod, job.content, job.records);
        thread_local std::vector<uint8_t> plain;
        plain.resize(job.size);
        job.made->copy(job.offset, plain.data(), job.size);
        return encodeChunk(plain.data(), job.size, mMethod, job.content, job.records);
    }

    std::vector<ChunkJob> mJobs;
    uint8_t mMethod;
    std::vector<std::vector<uint8_t>> mEncoded;
    size_t mTaken = 0;
    // Last, so that the pieces still running end before what they use goes.
    parallel::WorkerPool::InOrder mPieces;
};

// Writes file data from DirectorySize on, each member's chunk table then its chunks, all under
// the archive cipher; fills in each file's data offset. Returns the end of the data, or nothing
// when the callback stopped the pack.
class DataWriter
{
public:
    DataWriter(OutputFile& out, uint8_t key, const Progress& progress)
        : mOut(out)
        , mKey(key)
        , mProgress(progress)
    { }

    bool write(Chunks& encoded, const std::vector<size_t>& files, Layout& layout,
        const std::vector<HpiPack::Node>& nodes, const std::vector<HpiPack::Member>& members,
        uint64_t at)
    {
        uint64_t done = 0;
        for (size_t node : files) {
            const uint64_t size = members[nodes[node].member].size();
            size_t chunks = size_t((size + HpiChunkSize - 1) / HpiChunkSize);
            layout[node].dataOffset = offset(at);
            uint64_t tableAt = at;
            at += 4 * uint64_t(chunks);
            ByteWriter table;
            for (size_t i = 0; i < chunks; ++i) {
                std::vector<uint8_t> chunk = encoded.next();
                table.u32(uint32_t(chunk.size()));
                put(at, chunk);
                at += chunk.size();
                done += std::min<uint64_t>(HpiChunkSize, size - i * HpiChunkSize);
                if (!mProgress.report(done))
                    return false;
            }
            put(tableAt, table.buffer());
        }
        mEnd = offset(at);
        return true;
    }

    uint64_t end() const { return mEnd; }

private:
    static uint32_t offset(uint64_t at)
    {
        if (at > UINT32_MAX)
            throw std::runtime_error("archive too large");
        return uint32_t(at);
    }

    void put(uint64_t at, std::vector<uint8_t>& bytes)
    {
        applyCipher(bytes.data(), bytes.size(), at, mKey);
        mOut.writeAt(at, bytes.data(), bytes.size());
    }

    OutputFile& mOut;
    uint8_t mKey;
    const Progress& mProgress;
    uint64_t mEnd = 0;
};

// Gives the record chunks among jobs the coder chosen on the middle one of them, whole: on
// part of one, rows of a wide map can tell the lazy level smaller where over all the records it
// is larger.
void setRecordsCoder(std::span<ChunkJob> jobs)
{
    std::vector<ChunkJob*> records;
    for (ChunkJob& job : jobs)
        if (job.content == MemberContent::Records)
            records.push_back(&job);
    if (records.empty())
        return;
    const ChunkJob& sample = *records[records.size() / 2];
    std::vector<uint8_t> plain(sample.size);
    sample.made->copy(sample.offset, plain.data(), plain.size());
    const RecordsCoder coder = chooseRecordsCoder(plain.data(), plain.size());
    for (ChunkJob* job : records)
        job->records = coder;
}

std::vector<ChunkJob> chunkJobs(const std::vector<size_t>& files,
    const std::vector<HpiPack::Node>& nodes, const std::vector<HpiPack::Member>& members,
    uint8_t method)
{
    std::vector<ChunkJob> jobs;
    for (size_t node : files) {
        const HpiPack::Member& member = members[nodes[node].member];
        const uint64_t size = member.size();
        const size_t first = jobs.size();
        for (uint64_t at = 0; at < size; at += HpiChunkSize) {
            const size_t n = size_t(std::min<uint64_t>(HpiChunkSize, size - at));
            if (member.made) {
                const MemberContent content = member.made->contentOf(at, n);
                jobs.push_back({ nullptr, n, member.made.get(), at, content });
            } else {
                jobs.push_back({ member.bytes.data() + at, n, nullptr, 0, MemberContent::Mixed });
            }
        }
        if (method == HpiZlib)
            setRecordsCoder(std::span(jobs).subspan(first));
    }
    return jobs;
}

// The header (plain) and the directory block (under the cipher), once every data offset is known.
void writeDirectory(OutputFile& out, const Layout& layout,
    const std::vector<HpiPack::Member>& members, uint32_t directorySize, uint8_t headerKey,
    uint8_t method)
{
    ByteWriter w;
    w.u32(HpiMarker);
    w.u32(HpiVersion);
    w.u32(directorySize);
    w.u32(headerKey);
    w.u32(HpiHeaderSize);
    layout.write(0, w, members, method);
    if (w.size() != directorySize)
        throw std::logic_error("directory block of an unexpected size");
    applyCipher(w.buffer().data(), w.size(), 0, cipherKey(headerKey));
    out.writeAt(0, w.buffer().data(), w.size());
}

} // namespace

bool HpiPack::pack(int32_t method, PackError& error, ReplacedFile* replaced)
{
    auto fail = [&error](std::string why) {
        error.reason = std::move(why);
        return false;
    };
    if (mBroken)
        return fail("a member could not be added to the archive");
    if (method != HpiLz77 && method != HpiZlib)
        return fail("unknown pack method " + std::to_string(method));
    try {
        uint64_t total = 0;
        for (auto& member : mMembers) {
            if (!member.sourcePath.empty() && !readWholeFile(member.sourcePath, member.bytes))
                return fail("cannot read " + member.sourcePath);
            if (member.size() > uint64_t(INT32_MAX))
                return fail("a member is too large for an archive");
            total += member.size();
        }
        Layout layout(mNodes);
        uint64_t directorySize = layout.place(0, HpiHeaderSize);
        std::vector<size_t> files;
        layout.files(0, files);

        uint8_t headerKey = method == HpiLz77 ? HpiLz77HeaderKey : HpiZlibHeaderKey;
        uint8_t key = cipherKey(headerKey);
        Progress progress(mCallback, total);
        if (!progress.report(0))
            return fail("packing was stopped");
        OutputFile out(mArchivePath);
        DataWriter data(out, key, progress);
        {
            Chunks encoded(chunkJobs(files, mNodes, mMembers, uint8_t(method)), uint8_t(method),
                parallel::threadCount());
            if (!data.write(encoded, files, layout, mNodes, mMembers, directorySize))
                return fail("packing was stopped");
        }
        writeDirectory(out, layout, mMembers, uint32_t(directorySize), headerKey, uint8_t(method));
        const size_t trailerSize = sizeof HpiTrailer - 1;
        out.writeAt(data.end(), reinterpret_cast<const uint8_t*>(HpiTrailer), trailerSize);
        const FileStamp written = out.commit(replaced ? &replaced->expected : nullptr);
        if (replaced)
            replaced->written = written;
        return true;
    } catch (const TargetChanged& e) {
        error.changedMeanwhile = true;
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        error.outOfMemory = true;
        return fail("there is not enough memory to pack the archive");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

} // namespace hpi
