#pragma once

#include <cstdint>

// Where a chosen or playing song came from; stored as one byte in this numbering.
enum TjukeboxSource : std::uint8_t
{
    jsNone = 0,
    jsRandomPlayList = 1,
    jsQueue = 2,
    jsPlaylist = 3,
    jsActivePreloadedList = 4,
    jsStacker = 5,
};
