// Memory that a program and the X display on the same machine share (the display's shared
// memory extension), for pictures the display takes without their pixels passing through the
// connection.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

// One block of shared memory attached to the display, grown as needed. The display reads a
// picture from it some time after it is asked to: the block is written again only once the
// display has read what was put last. Its owner has it let go (detach) while the connection is
// still open.
class SharedPictures
{
public:
    explicit SharedPictures(xcb_connection_t* connection);
    ~SharedPictures();
    SharedPictures(const SharedPictures&) = delete;
    SharedPictures& operator=(const SharedPictures&) = delete;

    // At least bytes of the block, free to be written: waits while the display still reads what
    // was put last. Null when the display cannot share memory (it runs on another machine).
    uint8_t* reserve(size_t bytes);
    // The block's number on the display, for a request that puts a picture from it.
    uint32_t segment() const { return mSegment; }
    // A request to put a picture from the block went out as request number sequence, asking the
    // display to report when it has read it.
    void sent(unsigned int sequence);
    // Takes the display's report that it read a picture; false for any other event.
    bool take(const xcb_generic_event_t& event);
    // The display lets go of the block once it has read what was put from it; while the
    // connection is open, before the block goes.
    void detach();

private:
    // The program lets go of the block.
    void unmap();

    xcb_connection_t* mConnection;
    // The extension's first event number; the block, its number and size on the display.
    int mCompletionEvent = -1;
    bool mRefused = false;
    uint8_t* mMemory = nullptr;
    size_t mSize = 0;
    uint32_t mSegment = 0;
    // The last put not yet reported read, by its request number's low 16 bits.
    bool mReading = false;
    uint16_t mLastPut = 0;
};
