#pragma once

#include "core/jukebox/jukeboxsource.h"

#include <array>
#include <string>
#include <unordered_set>

// The songs the jukebox passed over since it last told of them, because their files could not be located:
// how many from each source, and the first one's file name. A song is counted once while its file stays
// missing, however often it is passed over. Songs of the random-play list are passed over untold: nobody
// chose them.
class TskippedSongs
{
public:
    static constexpr const char* kCaption = "Could not locate file";
    static constexpr const char* kNothingCaption = "Nothing to play";

    void Add(TjukeboxSource source, const std::string& fileName);
    // The song's file is there again: when it goes missing once more it is counted again.
    void Found(const std::string& fileName);
    bool Empty() const { return total_ == 0; }
    // Forgets the counts once told; the songs still missing stay counted.
    void Clear();

    // The box's text for the songs passed over.
    std::string Text() const;
    // The box's text when no list holds a song that can be played, with the songs passed over, if any.
    std::string NothingToPlayText() const;

private:
    std::string Sentence() const;

    std::array<int, jsStacker + 1> counts_{};
    int total_ = 0;
    std::string first_;
    std::unordered_set<std::string> counted_;
};
