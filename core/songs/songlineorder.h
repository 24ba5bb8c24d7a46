#pragma once

#include "core/songs/audiotag.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Song lines ("title - artist" or "artist - title") in the order a sorted string list gives them (the
// locale's, ignoring case), sorted once, each under the text a search looks in: a song's own title, or the
// name of the group it is filed under. A search then walks the lines in order and costs the matching alone:
// no line is made, sorted or freed for it. Links the songs; whoever fills it drops it before they go.
class TsongLineOrder
{
public:
    explicit TsongLineOrder(TtagDisplayFormat format) : format_(format) {}

    // Files the songs under key, in the order a search would append their lines. Then Sort, once.
    void Add(std::string_view key, std::span<TaudioTag* const> songs);
    void Sort();

    // The lines whose key holds text, ignoring case (every letter, as platform::UpperCase folds): their
    // numbers in line order, each line once (of lines equal ignoring case, the first filed). An empty text
    // finds nothing. rows is replaced, its room kept.
    void Find(std::string_view text, std::vector<std::uint32_t>& rows) const;

    std::size_t Count() const { return songs_.size(); }
    TaudioTag* Song(std::uint32_t line) const { return songs_[line]; }
    std::string Line(std::uint32_t line) const { return FormatTagText(*songs_[line], format_); }

private:
    // The top bit of a line's key number: the line starts a run of lines equal ignoring case.
    static constexpr std::uint32_t kFirstOfLine = 0x80000000u;

    std::string_view Key(std::uint32_t key) const;

    TtagDisplayFormat format_;
    // The keys, upper-cased, one after the other; key i runs from keyStart_[i] to keyStart_[i + 1].
    std::string keys_;
    std::vector<std::uint32_t> keyStart_{0};
    std::vector<TaudioTag*> songs_;
    std::vector<std::uint32_t> keyOf_;
};
