#include "core/songs/songrecordreader.h"

#include "core/songs/audiotagstream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

// How a song record starts as the program writes it: the signature, then the class name.
const std::string& RecordSignature()
{
    static const std::string signature =
        std::string("TPF0") + static_cast<char>(std::strlen(kAudioTagClassName)) + kAudioTagClassName;
    return signature;
}

// The first position at or after from, before limit, where a record may start; limit when none.
std::size_t FindRecord(std::string_view bytes, std::size_t from, std::size_t limit)
{
    const std::size_t found = bytes.find(RecordSignature(), from);
    return found < limit ? found : limit;
}

// The songs' texts are filed a run at a time, as a load on one thread files them.
constexpr std::size_t kFileRun = 64;

} // namespace

TsongRecordReader::TsongRecordReader(TstreamReader& stream, std::size_t songs, std::size_t helpers)
    : stream_(stream), expected_(stream.Position()), nextAt_(stream.Position()), left_(songs)
{
    try {
        todo_.reserve(2 * helpers);
        spare_.reserve(2 * helpers); // a chunk's buffer goes there when it is given: that cannot fail
        helpers_.reserve(helpers);
        for (std::size_t i = 0; i < helpers; ++i)
            helpers_.emplace_back([this] { Run(); });
    } catch (const std::exception&) {
        // Out of threads or memory: the ones running do the work; with none, the caller reads it all.
    }
    ended_ = helpers_.empty() || left_ == 0;
}

TsongRecordReader::~TsongRecordReader()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void TsongRecordReader::ReadChunk()
{
    // Whatever keeps a chunk from being read here (a read error, no memory) ends the read on helpers:
    // the caller's thread reads on from the last record given and meets it there itself.
    try {
        auto chunk = std::make_unique<Chunk>();
        chunk->at = nextAt_;
        chunk->fromStart = firstChunk_;
        const std::size_t carried = carried_.size();
        const auto wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(kChunk + kOverlap - carried, stream_.Remaining()));
        // Read into as it comes: clearing it first cost the load's thread a fifth of a second at
        // 1,000,000 songs.
        if (spare_.empty()) {
            chunk->buffer = platform::TpageBuffer(kChunk + kOverlap);
        } else {
            chunk->buffer = std::move(spare_.back());
            spare_.pop_back();
        }
        chunk->size = carried + wanted;
        std::copy(carried_.begin(), carried_.end(), chunk->buffer.Data());
        stream_.ReadBuffer(chunk->buffer.Data() + carried, wanted);
        const bool last = stream_.Remaining() == 0;
        chunk->own = last ? chunk->size : std::min(kChunk, chunk->size);
        const std::string_view bytes = chunk->Bytes();
        carried_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(chunk->own), bytes.end());
        order_.push_back(std::move(chunk));
        {
            // Has room for every chunk in flight: taking one in cannot fail.
            const std::lock_guard lock(mutex_);
            todo_.push_back(order_.back().get());
        }
        work_.notify_one();
        firstChunk_ = false;
        nextAt_ = order_.back()->at + order_.back()->own;
        streamDone_ = last;
    } catch (const std::exception&) {
        streamDone_ = true;
    }
}

std::vector<std::unique_ptr<TaudioTag>> TsongRecordReader::Next()
{
    if (ended_)
        return {};
    while (order_.size() < InFlight() && !streamDone_)
        ReadChunk();
    if (order_.empty()) {
        ended_ = true;
        return {};
    }
    Chunk& chunk = *order_.front();
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&chunk] { return chunk.done; });
    }
    std::vector<std::unique_ptr<TaudioTag>> songs;
    if (chunk.first == expected_) {
        songs = std::move(chunk.songs);
        expected_ = chunk.end;
        ended_ = chunk.stopped;
        if (songs.size() >= left_) {
            // The list ends here; what follows in the stream is not its own.
            songs.resize(left_);
            expected_ = chunk.at + chunk.ends[left_ - 1];
            ended_ = true;
        }
        left_ -= songs.size();
    } else {
        ended_ = true;
    }
    if (!ended_)
        spare_.push_back(std::move(chunk.buffer));
    order_.pop_front();
    if (ended_) {
        // The chunks not taken yet are not read.
        const std::lock_guard lock(mutex_);
        todo_.clear();
    }
    return songs;
}

void TsongRecordReader::Run()
{
    for (;;) {
        Chunk* chunk = nullptr;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return stop_ || !todo_.empty(); });
            if (stop_)
                return;
            chunk = todo_.front();
            todo_.erase(todo_.begin());
        }
        Parse(*chunk);
        {
            const std::lock_guard lock(mutex_);
            chunk->done = true;
        }
        finished_.notify_all();
    }
}

void TsongRecordReader::Parse(Chunk& chunk) noexcept
{
    const std::string_view bytes = chunk.Bytes();
    std::size_t start = chunk.fromStart ? 0 : FindRecord(bytes, 0, chunk.own);
    // A signature inside a text starts no record: the next one is tried.
    while (start < chunk.own && !ParseFrom(chunk, start) && !chunk.fromStart)
        start = FindRecord(bytes, start + 1, chunk.own);
}

bool TsongRecordReader::ParseFrom(Chunk& chunk, std::size_t start)
{
    TstreamReader stream(chunk.Bytes());
    std::vector<std::unique_ptr<TaudioTag>>& songs = chunk.songs;
    chunk.stopped = false;
    try {
        const TsongReserve reserve;
        // Every song read in the batch's time is filed before it goes (see TsharedTextBatch).
        TsharedTextBatch texts;
        std::size_t filed = 0;
        stream.Skip(start);
        std::uint64_t at = start;
        try {
            while (at < chunk.own) {
                std::unique_ptr<TaudioTag> song = ReadAudioTagComponent(stream);
                try {
                    chunk.ends.push_back(static_cast<std::uint32_t>(stream.Position()));
                    songs.push_back(std::move(song));
                } catch (...) {
                    chunk.ends.resize(songs.size());
                    texts.Drop(*song);
                    throw;
                }
                at = stream.Position();
                if (songs.size() - filed == kFileRun) {
                    texts.File();
                    filed = songs.size();
                }
            }
        } catch (const std::exception&) {
            chunk.stopped = true;
        }
        texts.File();
        if (songs.empty())
            return false;
        chunk.first = chunk.at + start;
        chunk.end = chunk.at + at;
        return true;
    } catch (...) {
        // Songs whose texts could not all be filed are not given: the caller reads them again.
        songs.clear();
        chunk.ends.clear();
        chunk.stopped = false;
        chunk.first = kNoRecord;
        return false;
    }
}
