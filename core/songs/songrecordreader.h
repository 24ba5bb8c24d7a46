#pragma once

#include "core/songs/audiotag.h"
#include "core/songs/streamreader.h"
#include "platform/pagebuffer.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// Reads a song list's song records on helper threads, for a large library's load. The stream is read on in
// chunks of 256 KiB, each with the start of the next; a helper reads the records that start in its chunk
// (from the first it finds there; the first chunk from its start) into whole songs, their shared texts and
// folders filed, and Next gives them back in the stream's order.
//
// A chunk's songs are given only when its first record starts exactly where the chunk before ended, so a
// text that happens to hold a record's signature never counts. At the first chunk that does not join, or at a
// record a helper could not read from its chunk (damaged, or longer than the part of the next chunk it
// holds), Next answers nothing more: the caller reads on from ResumeAt as it would without helpers, so a
// damaged record is met and told exactly as before.
class TsongRecordReader
{
public:
    // stream: at the first of a list's song records; songs: how many the list holds. With no helper (or
    // none that can start) Next answers nothing at once and ResumeAt is where the stream stood. The stream
    // is read on ahead of the songs given: the caller puts it back at ResumeAt when the read ends.
    TsongRecordReader(TstreamReader& stream, std::size_t songs, std::size_t helpers);
    // Stops the helpers; the songs they read that Next did not give are freed.
    ~TsongRecordReader();
    TsongRecordReader(const TsongRecordReader&) = delete;
    TsongRecordReader& operator=(const TsongRecordReader&) = delete;

    // The songs of the next chunk, in order; empty once the read on helpers ends (the last given the list's
    // last, or one that could not be read there).
    std::vector<std::unique_ptr<TaudioTag>> Next();
    // The stream position of the record after the last song Next gave.
    std::uint64_t ResumeAt() const { return expected_; }

    // The bytes a chunk holds of its own, and of the next chunk's start: a record longer than this is read
    // on the caller's thread.
    static constexpr std::size_t kChunk = std::size_t{1} << 18;
    static constexpr std::size_t kOverlap = std::size_t{1} << 16;

private:
    static constexpr std::uint64_t kNoRecord = ~std::uint64_t{0};
    struct Chunk
    {
        // kChunk + kOverlap bytes of room, size of them read.
        platform::TpageBuffer buffer;
        std::size_t size = 0;
        std::string_view Bytes() const { return {buffer.Data(), size}; }
        std::uint64_t at = 0;   // the stream position of bytes[0]
        std::size_t own = 0;    // records starting before this are the chunk's
        bool fromStart = false; // bytes[0] starts a record
        // The helper's part.
        std::vector<std::unique_ptr<TaudioTag>> songs;
        std::vector<std::uint32_t> ends; // where each song's record ends in bytes
        std::uint64_t first = kNoRecord; // where the first song read starts
        std::uint64_t end = 0;           // where the record after the last song read starts
        bool stopped = false;            // a record starting in the chunk could not be read from it
        bool done = false;
    };

    // Two chunks a helper: each has the next at hand when it is done.
    std::size_t InFlight() const { return 2 * helpers_.size(); }
    void ReadChunk();
    void Run();
    static void Parse(Chunk& chunk) noexcept;
    // The songs read from position start of the chunk on; false when its first record could not be read.
    static bool ParseFrom(Chunk& chunk, std::size_t start);

    TstreamReader& stream_;
    std::uint64_t expected_;
    std::uint64_t nextAt_;
    std::size_t left_;          // songs not given yet
    std::vector<char> carried_; // the next chunk's first bytes, read with the last one
    // The buffers of the chunks given, for the chunks to come (see platform::TpageBuffer); they go back to
    // the system with the reader.
    std::vector<platform::TpageBuffer> spare_;
    bool streamDone_ = false;
    bool ended_ = false;
    bool firstChunk_ = true;
    std::deque<std::unique_ptr<Chunk>> order_; // the chunks read, in stream order (this thread's)

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finished_;
    std::vector<Chunk*> todo_; // room for InFlight() from the start
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};
