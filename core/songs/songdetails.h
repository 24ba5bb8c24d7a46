#pragma once

#include "core/songs/sharedtext.h"

#include <atomic>
#include <cstdint>

// The values the songs of an album mostly hold alike (year, genre, tag type, sample rate, channels, media
// type): one counted copy of each distinct set for the whole process, held through one link, so a song
// carries eight bytes for them instead of forty. Reads as plain values. Safe to make, copy and drop on any
// thread.
class TsongDetails
{
public:
    struct Values
    {
        TsharedText date;
        TsharedText genreString;
        TsharedText tagType;
        std::uint32_t genreID = 0;
        std::uint32_t sampleRate = 0;
        std::uint32_t channels = 0;
        std::uint32_t mediaType = 0;

        bool operator==(const Values& other) const = default;
    };

    TsongDetails() = default;
    explicit TsongDetails(Values values);
    TsongDetails(const TsongDetails& other);
    TsongDetails(TsongDetails&& other) noexcept : entry_(other.entry_) { other.entry_ = nullptr; }
    TsongDetails& operator=(const TsongDetails& other);
    TsongDetails& operator=(TsongDetails&& other) noexcept;
    ~TsongDetails();

    const Values& Get() const { return entry_ ? entry_->values : kNone; }
    // Makes every one of targets (holding no set) a copy of this one, counted at once.
    void ShareWith(TsongDetails* const* targets, std::size_t count) const;

    // Equal sets share their copy, so equality is a pointer comparison.
    bool operator==(const TsongDetails& other) const { return entry_ == other.entry_; }

    struct Entry
    {
        Values values;
        // Counted without the pool's lock; once it falls to 0 the set is never handed out again.
        std::atomic<std::uint32_t> holders = 0;
        std::size_t hash = 0;
    };

private:
    static const Values kNone;

    void Release();

    Entry* entry_ = nullptr; // null: every value at its default
};
