// Reads a feature picture out of the game's GAF sprite files: the first frame of a named sequence.
#include "features/gaf_reader.h"

#include "platform/byte_reader.h"
#include "platform/text.h"

#include <algorithm>

namespace gaf {

namespace {

// Reads the 24-byte frame header at offset, field by field in file order. An offset of 0 or less
// cannot name a frame header, because the file header sits at byte 0.
GAFFrameHeader readFrameHeader(ByteReader& in, int32_t offset)
{
    if (offset <= 0)
        throw FormatError("frame without a header", size_t(in.pos()));
    // This seek is needed because the reader may be anywhere when called. decodeComposed, for
    // example, calls this after reading its whole offset list.
    in.seek(size_t(offset));
    GAFFrameHeader h;
    h.Width = in.i16();
    h.Height = in.i16();
    h.HotX = in.i16();
    h.HotY = in.i16();
    h.Unused1 = in.u8();
    h.Compression = in.u8();
    h.Subframes = in.u8();
    h.Unused2 = in.u8();
    h.Unused3 = in.i32();
    h.DataOffset = in.i32();
    h.Unused4 = in.i32();
    return h;
}

// Checks the frame's size, and that the file holds at least the data the frame needs, before
// its image is made.
void checkFrame(const ByteReader& in, const GAFFrameHeader& h, size_t at)
{
    // Width and height are signed 16-bit values, so a zero or negative size is rejected here
    // rather than giving an empty or wrapped pixel count.
    if (h.Width < 1 || h.Height < 1)
        throw FormatError(
            "frame of " + std::to_string(h.Width) + " x " + std::to_string(h.Height) + " pixels",
            at);
    const size_t pixels = size_t(h.Width) * size_t(h.Height);
    // The largest frame the fields allow is 32767 x 32767 = 1,073,676,289 pixels, far above the
    // 16,777,216 cap, so such a frame fails here.
    if (pixels > size_t(MaxFramePixels))
        throw FormatError("frame too large", at);
    // This is only the least data each kind of frame needs. Subframes need one 4-byte offset each.
    // A raw frame needs one byte per pixel. A run-length frame needs at least its 2-byte row
    // lengths, so a 10 x 5 frame needs 10 bytes. With an unknown compression code nothing is
    // checked, and the frame stays transparent.
    size_t need = 0;
    if (h.Subframes != 0)
        need = 4 * size_t(h.Subframes);
    else if (h.Compression == GafRaw)
        need = pixels;
    else if (h.Compression == GafRunLength)
        need = 2 * size_t(h.Height);
    else
        return;
    // Only the start of run-length data is checked here. Row bodies beyond it are read through the
    // reader as they are decoded.
    if (h.DataOffset < 0 || !in.fits(size_t(h.DataOffset), need))
        throw FormatError("frame data beyond the end of the file", at);
}

void seekData(ByteReader& in, int32_t offset)
{
    if (offset < 0)
        throw FormatError("pixel data offset out of range", in.pos());
    in.seek(size_t(offset));
}

// Run-length rows: runs are not cut at a row's end and go on into the next row's bytes; only a
// pixel past the image's last byte is an error.
void decodeRunLength(ByteReader& in, const GAFFrameHeader& h, std::vector<uint8_t>& image)
{
    // Each row starts with a 16-bit count of its code bytes. An odd code skips code>>1 transparent
    // pixels, so 11 skips 5. An even code writes (code>>2)+1 pixels. With bit 1 set, one byte is
    // repeated: 14 repeats the next byte 4 times. Otherwise the bytes are copied as given: 8
    // copies the next 3 bytes.
    const size_t width = size_t(h.Width);
    for (size_t row = 0; row < size_t(h.Height); ++row) {
        const int32_t length = in.i16();
        size_t x = 0;
        // used counts code and data bytes alike. A row stops once used reaches length, so a
        // negative length gives an empty row.
        int32_t used = 0;
        while (used < length) {
            const uint8_t code = in.u8();
            ++used;
            if (code & 1) {
                x += code >> 1;
                continue;
            }
            const size_t n = size_t(code >> 2) + 1;
            const bool repeat = (code & 2) != 0;
            const size_t start = row * width + x;
            // start is tested first so that image.size() - start cannot wrap. x may pass the row
            // width, which places pixels in later rows.
            if (start > image.size() || n > image.size() - start)
                throw FormatError("pixel beyond the end of the image", in.pos());
            if (repeat) {
                std::fill_n(image.begin() + ptrdiff_t(start), n, in.u8());
                ++used;
            } else {
                in.read(image.data() + start, n);
                used += int32_t(n);
            }
            x += n;
        }
    }
}

// The pixels of one frame whose data is its own (no subframes).
void decodePlain(ByteReader& in, const GAFFrameHeader& h, std::vector<uint8_t>& image)
{
    // Other compression codes leave the image as its caller filled it.
    if (h.Compression == GafRaw) {
        seekData(in, h.DataOffset);
        in.read(image.data(), image.size());
    } else if (h.Compression == GafRunLength) {
        seekData(in, h.DataOffset);
        decodeRunLength(in, h, image);
    }
}

// Draws a subframe's opaque pixels so that its hot spot lies on the frame's hot spot.
void placeSubframe(const GAFFrameHeader& frame, std::vector<uint8_t>& image,
    const GAFFrameHeader& sub, const std::vector<uint8_t>& pixels)
{
    // If the frame's HotX is 10 and the subframe's is 4, left is 6, so the subframe's column 0
    // lands on frame column 6.
    const int32_t left = int32_t(frame.HotX) - sub.HotX;
    const int32_t top = int32_t(frame.HotY) - sub.HotY;
    for (int32_t y = 0; y < sub.Height; ++y) {
        const int32_t ty = top + y;
        // Rows and columns that fall outside the frame are clipped. Transparent pixels are
        // skipped, so subframes drawn earlier show through.
        if (ty < 0 || ty >= frame.Height)
            continue;
        for (int32_t x = 0; x < sub.Width; ++x) {
            const int32_t tx = left + x;
            const uint8_t p = pixels[size_t(y) * size_t(sub.Width) + size_t(x)];
            if (tx >= 0 && tx < frame.Width && p != TransparentIndex)
                image[size_t(ty) * size_t(frame.Width) + size_t(tx)] = p;
        }
    }
}

// A composed frame: its data is a list of subframe header offsets, drawn in order.
void decodeComposed(ByteReader& in, const GAFFrameHeader& h, std::vector<uint8_t>& image)
{
    // The whole offset list is read before any header, because readFrameHeader moves the reader.
    seekData(in, h.DataOffset);
    std::vector<int32_t> offsets(h.Subframes);
    for (auto& o : offsets)
        o = in.i32();
    // The running total caps all the subframes together, since each one alone passes checkFrame's
    // cap and there can be up to 255 of them.
    size_t drawn = 0;
    for (int32_t offset : offsets) {
        const GAFFrameHeader sub = readFrameHeader(in, offset);
        // Only one level of composition is accepted, so decoding never recurses.
        if (sub.Subframes != 0)
            throw FormatError("subframe made of further subframes", size_t(offset));
        checkFrame(in, sub, size_t(offset));
        drawn += size_t(sub.Width) * size_t(sub.Height);
        if (drawn > size_t(MaxFramePixels))
            throw FormatError("composed frame too large", size_t(offset));
        // Pixels start transparent, so anything the decoder leaves unwritten stays unwritten in
        // the frame.
        std::vector<uint8_t> pixels(size_t(sub.Width) * size_t(sub.Height), TransparentIndex);
        decodePlain(in, sub, pixels);
        placeSubframe(h, image, sub, pixels);
    }
}

} // namespace

// Data shorter than 4 bytes is not truecolour.
bool isTruecolour(std::span<const uint8_t> data)
{
    ByteReader in(data);
    return in.fits(0, 4) && in.u32() == GafTruecolourVersion;
}

// The field must hold the name followed directly by a NUL. "tree" matches "TREE\0…" but not
// "trees\0…". A name of 32 or more characters leaves no room for the NUL and never matches.
bool nameMatches(const std::string& nameField, const std::string& seqName)
{
    const size_t n = seqName.size();
    if (n >= GafNameSize || nameField.size() <= n || nameField[n] != '\0')
        return false;
    return text::equalsIgnoreCase(std::string_view(nameField).substr(0, n), seqName);
}

std::optional<GAFEntry> findSequence(
    std::span<const uint8_t> data, const std::string& seqName, SequenceSearch* search)
{
    // ignored lets each outcome be written unconditionally when the caller passes no search.
    SequenceSearch ignored = SequenceSearch::Missing;
    SequenceSearch& result = search ? *search : ignored;
    ByteReader in(data);
    if (!in.fits(0, GafHeaderSize)) {
        result = SequenceSearch::CutShort;
        return std::nullopt;
    }
    GAFHeader header;
    header.Version = in.u32();
    header.Entries = in.i32();
    header.Unused = in.i32();
    // A truecolour file also ends here as Damaged, since its version word differs from GafVersion.
    if (header.Version != GafVersion || header.Entries < 0) {
        result = SequenceSearch::Damaged;
        return std::nullopt;
    }
    // A short table is read as far as it goes; an entry that cannot be read is passed over, and
    // what kept the search from reading the whole directory is told when nothing matched.
    const size_t count = std::min(size_t(header.Entries), in.remaining() / 4);
    bool cut = count < size_t(header.Entries);
    bool damaged = false;
    for (size_t i = 0; i < count; ++i) {
        // Each offset is read from its own slot, because reading the previous entry moved the
        // reader elsewhere.
        in.seek(GafHeaderSize + 4 * i);
        const int32_t offset = in.i32();
        if (offset <= 0) {
            damaged = true;
            continue;
        }
        if (!in.fits(size_t(offset), GafEntryHeaderSize)) {
            cut = true;
            continue;
        }
        in.seek(size_t(offset));
        GAFEntry entry;
        entry.Position = size_t(offset);
        entry.Frames = in.i16();
        entry.Unused1 = in.i16();
        entry.Unused2 = in.i32();
        auto name = in.bytes(GafNameSize);
        entry.Name = std::string(reinterpret_cast<const char*>(name.data()), name.size());
        // A zero frame count is not damage. Such an entry is merely passed over by the test below.
        damaged = damaged || entry.Frames < 0;
        // The first matching entry wins, so later entries of the same name are never looked at.
        if (entry.Frames > 0 && nameMatches(entry.Name, seqName)) {
            result = SequenceSearch::Found;
            return entry;
        }
    }
    // When both things went wrong, CutShort is reported before Damaged.
    result = cut  ? SequenceSearch::CutShort
        : damaged ? SequenceSearch::Damaged
                  : SequenceSearch::Missing;
    return std::nullopt;
}

FeatureImage ReadGAFFrame(std::span<const uint8_t> data, const GAFEntry& entry)
{
    ByteReader in(data);
    in.seek(entry.Position + GafEntryHeaderSize);
    GAFEntry withFrames = entry;
    // A negative frame count is clamped to 0. That gives an empty list, which fails just below
    // instead of resizing to a huge size.
    withFrames.FrameEntries.resize(size_t(std::max<int16_t>(entry.Frames, 0)));
    in.need(withFrames.FrameEntries.size() * GafFrameEntrySize);
    for (auto& f : withFrames.FrameEntries) {
        f.FrameHeaderOffset = in.i32();
        f.Unused = in.i32();
    }
    if (withFrames.FrameEntries.empty())
        throw FormatError("sequence without frames", entry.Position);

    // Only the first frame is decoded; the sequence's other frame entries are read but unused.
    const int32_t at = withFrames.FrameEntries.front().FrameHeaderOffset;
    const GAFFrameHeader frame = readFrameHeader(in, at);
    checkFrame(in, frame, size_t(at));
    FeatureImage image;
    image.Width = frame.Width;
    image.Height = frame.Height;
    image.PositionX = frame.HotX;
    image.PositionY = frame.HotY;
    image.Pixels.assign(size_t(frame.Width) * size_t(frame.Height), TransparentIndex);
    // A frame with subframes takes its pixels from them and ignores its own compression code.
    if (frame.Subframes != 0)
        decodeComposed(in, frame, image.Pixels);
    else
        decodePlain(in, frame, image.Pixels);
    return image;
}

// A failed search returns nothing without writing error; only FormatError from decoding is caught
// and described there.
std::optional<FeatureImage> readGafImage(std::span<const uint8_t> data, const std::string& seqName,
    std::string* error, SequenceSearch* search)
{
    const auto entry = findSequence(data, seqName, search);
    if (!entry)
        return std::nullopt;
    try {
        return ReadGAFFrame(data, *entry);
    } catch (const FormatError& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

} // namespace gaf
