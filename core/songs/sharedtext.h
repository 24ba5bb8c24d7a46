#pragma once

#include "core/songs/countedlink.h"

#include <cstdint>
#include <string>
#include <string_view>

// A text that many songs hold the same value of (artist, album, genre, date, tag type): one copy of each
// distinct value for the whole process, counted, and freed with its last holder. Reads as a plain string.
// Safe to make, copy and drop on any thread.
class TsharedText
{
public:
    TsharedText() = default;
    explicit TsharedText(std::string_view text);

    const std::string& Get() const { return link_.Get() ? link_.Get()->text : kNone; }
    bool Empty() const { return link_.Get() == nullptr; }
    // Makes texts[i] into out[i] for every i < count under one lock, asking memory for each value's slot
    // and record a batch ahead: a large library's load meets another folder at almost every song.
    static void MakeMany(const std::string_view* texts, TsharedText* out, std::size_t count);

    // Equal texts share their copy, so equality is a pointer comparison.
    bool operator==(const TsharedText& other) const { return link_.Get() == other.link_.Get(); }

    // The one copy of a value, its number of holders and its hash (the pool's, read inline). 40 bytes.
    struct Entry
    {
        std::string text;
        TholderCount holders;
        std::uint32_t hash = 0;
    };

private:
    friend class TcountedLink<Entry, TsharedText>;
    static const std::string kNone;

    // Lets go of one holder of entry, freeing it with its last.
    static void Drop(Entry* entry);

    TcountedLink<Entry, TsharedText> link_;
};
