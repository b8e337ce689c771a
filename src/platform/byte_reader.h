// Bounds-checked little-endian reading of a byte buffer; every overrun throws FormatError.
#pragma once

#include "platform/format_error.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// The cursor starts at 0 and never passes the end: seek refuses offsets beyond it, and every read
// checks with need before it moves. A read that throws leaves the cursor where it was.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> data)
        : mData(data)
    { }
    // Only a view is kept, not a copy, so the bytes must outlive the reader and every span it
    // hands out.
    ByteReader(const void* data, size_t size)
        : mData(static_cast<const uint8_t*>(data), size)
    { }

    size_t size() const { return mData.size(); }
    size_t pos() const { return mPos; }
    size_t remaining() const { return mData.size() - mPos; }
    std::span<const uint8_t> data() const { return mData; }

    // True when n bytes starting at off lie inside the buffer (no overflow possible).
    bool fits(size_t off, size_t n) const { return off <= mData.size() && n <= mData.size() - off; }

    void seek(size_t off)
    {
        // An offset equal to the size is allowed; it leaves nothing to read, so the next read
        // there throws.
        if (off > mData.size())
            throw FormatError("offset past the end of the data", off);
        mPos = off;
    }
    void skip(size_t n)
    {
        need(n);
        mPos += n;
    }

    uint8_t u8()
    {
        need(1);
        return mData[mPos++];
    }
    uint16_t u16()
    {
        need(2);
        // Low byte first: the bytes 0x34 0x12 read as 0x1234.
        uint16_t v = uint16_t(mData[mPos] | (mData[mPos + 1] << 8));
        mPos += 2;
        return v;
    }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32()
    {
        need(4);
        uint32_t v = uint32_t(mData[mPos]) | (uint32_t(mData[mPos + 1]) << 8)
            | (uint32_t(mData[mPos + 2]) << 16) | (uint32_t(mData[mPos + 3]) << 24);
        mPos += 4;
        return v;
    }
    int32_t i32() { return int32_t(u32()); }

    std::span<const uint8_t> bytes(size_t n)
    {
        need(n);
        auto s = mData.subspan(mPos, n);
        mPos += n;
        return s;
    }
    void read(void* dest, size_t n)
    {
        auto s = bytes(n);
        // With n of zero nothing is copied, so dest may then be null.
        if (n)
            std::memcpy(dest, s.data(), n);
    }
    // A fixed-size text field, cut at its first NUL.
    std::string fixedString(size_t n)
    {
        // The whole field is consumed however short its text: an 8-byte field holding "ab" and a
        // NUL returns "ab" and moves the cursor by 8.
        auto s = bytes(n);
        size_t len = 0;
        while (len < n && s[len] != 0)
            ++len;
        return std::string(reinterpret_cast<const char*>(s.data()), len);
    }
    // A NUL-terminated text starting at the current position; the NUL must be there.
    std::string cString()
    {
        // The scan runs ahead of the cursor, which moves past the NUL only once one is found.
        size_t end = mPos;
        while (end < mData.size() && mData[end] != 0)
            ++end;
        if (end >= mData.size())
            throw FormatError("text without its terminating NUL", mPos);
        std::string s(reinterpret_cast<const char*>(mData.data() + mPos), end - mPos);
        mPos = end + 1;
        return s;
    }

    void need(size_t n) const
    {
        // Comparing n with what remains, rather than mPos + n with the size, cannot overflow for a
        // huge n; the subtraction never wraps because mPos stays within the buffer.
        if (n > mData.size() - mPos)
            throw FormatError("data ends early", mPos);
    }

private:
    std::span<const uint8_t> mData;
    size_t mPos = 0;
};

// Little-endian appending to a byte vector, the writers' counterpart of ByteReader.
class ByteWriter
{
public:
    std::vector<uint8_t>& buffer() { return mData; }
    const std::vector<uint8_t>& buffer() const { return mData; }
    size_t size() const { return mData.size(); }

    void u8(uint8_t v) { mData.push_back(v); }
    void u16(uint16_t v)
    {
        mData.push_back(uint8_t(v));
        mData.push_back(uint8_t(v >> 8));
    }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void bytes(const void* p, size_t n)
    {
        auto b = static_cast<const uint8_t*>(p);
        mData.insert(mData.end(), b, b + n);
    }
    void zeros(size_t n) { mData.insert(mData.end(), n, 0); }
    // A fixed-size text field, NUL-padded (and cut) to n bytes.
    void fixedString(const std::string& s, size_t n)
    {
        // A longer text is cut with no NUL: "abcdef" in 4 bytes writes "abcd", which fixedString
        // reads back as "abcd".
        size_t len = s.size() < n ? s.size() : n;
        bytes(s.data(), len);
        zeros(n - len);
    }
    // Overwrites four bytes written earlier, such as a size known only after later data; at + 4
    // must not exceed size().
    void patchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData[at + i] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<uint8_t> mData;
};
