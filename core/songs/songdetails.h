#pragma once

#include "core/songs/countedlink.h"
#include "core/songs/sharedtext.h"

#include <cstddef>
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

    const Values& Get() const { return link_.Get() ? link_.Get()->values : kNone; }
    // Makes every one of targets (holding no set) a copy of this one, counted at once.
    void ShareWith(TsongDetails* const* targets, std::size_t count) const;

    // Equal sets share their copy, so equality is a pointer comparison.
    bool operator==(const TsongDetails& other) const { return link_.Get() == other.link_.Get(); }

    struct Entry
    {
        Values values;
        TholderCount holders;
        std::size_t hash = 0;
    };

private:
    friend class TcountedLink<Entry, TsongDetails>;
    static const Values kNone;

    // Lets go of one holder of entry, freeing it with its last.
    static void Drop(Entry* entry);

    TcountedLink<Entry, TsongDetails> link_; // null: every value at its default
};
