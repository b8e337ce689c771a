// Memory that a program and the X display on the same machine share.
#include "widgets/shared_pictures.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace {

// The block grows in steps of this many bytes, so that pictures of nearby sizes share one.
constexpr size_t Step = size_t(1) << 20;

void waitForDisplay(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

SharedPictures::SharedPictures(xcb_connection_t* connection)
    : mConnection(connection)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (shm && shm->present)
        mCompletionEvent = shm->first_event + XCB_SHM_COMPLETION;
    else
        mRefused = true;
}

SharedPictures::~SharedPictures() { unmap(); }

void SharedPictures::detach()
{
    if (!mMemory)
        return;
    xcb_shm_detach(mConnection, mSegment);
    unmap();
}

void SharedPictures::unmap()
{
    if (!mMemory)
        return;
    shmdt(mMemory);
    mMemory = nullptr;
    mSize = 0;
    mSegment = 0;
    mReading = false;
}

uint8_t* SharedPictures::reserve(size_t bytes)
{
    if (mRefused)
        return nullptr;
    if (mReading) {
        // Once the display has answered, it has read what was put before the question.
        waitForDisplay(mConnection);
        mReading = false;
    }
    if (mMemory && bytes <= mSize)
        return mMemory;
    detach();
    const size_t size = (bytes + Step - 1) / Step * Step;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const uint32_t segment = xcb_generate_id(mConnection);
    xcb_generic_error_t* error = xcb_request_check(
        mConnection, xcb_shm_attach_checked(mConnection, segment, uint32_t(id), 1));
    // Attached on both sides, the block goes once both let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // A display on another machine cannot attach it.
        std::free(error);
        shmdt(memory);
        mRefused = true;
        return nullptr;
    }
    mMemory = static_cast<uint8_t*>(memory);
    mSize = size;
    mSegment = segment;
    return mMemory;
}

void SharedPictures::sent(unsigned int sequence)
{
    mReading = true;
    mLastPut = uint16_t(sequence);
}

bool SharedPictures::take(const xcb_generic_event_t& event)
{
    if (mCompletionEvent < 0 || (event.response_type & 0x7f) != mCompletionEvent)
        return false;
    const auto& read = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
    if (read.shmseg == mSegment && read.sequence == mLastPut)
        mReading = false;
    return true;
}
