#include "core/jukebox/skippedsongs.h"

namespace {

constexpr const char* kAdvice =
    "Make sure that all removable/network devices where your files are stored are "
    "connected.  Rescan your Music Folders if you have moved or removed files from "
    "your search paths.";

const char* SourceName(int source)
{
    switch (source) {
    case jsQueue:
        return "the queue";
    case jsStacker:
        return "the stacker";
    case jsPlaylist:
        return "the running playlist";
    case jsActivePreloadedList:
        return "the active playlist";
    default:
        return "";
    }
}

} // namespace

void TskippedSongs::Add(TjukeboxSource source, const std::string& fileName)
{
    if (source == jsNone || source == jsRandomPlayList || !counted_.insert(fileName).second)
        return;
    if (total_ == 0)
        first_ = fileName;
    ++counts_[source];
    ++total_;
}

void TskippedSongs::Found(const std::string& fileName)
{
    if (!counted_.empty())
        counted_.erase(fileName);
}

void TskippedSongs::Clear()
{
    counts_ = {};
    total_ = 0;
    first_.clear();
}

std::string TskippedSongs::Text() const
{
    return Sentence() + "\r" + kAdvice;
}

std::string TskippedSongs::NothingToPlayText() const
{
    std::string text =
        "No list holds a song that can be played, so the music has stopped. It starts again by "
        "itself when a song is queued or a list changes.";
    if (!Empty())
        text += "\r" + Sentence();
    return text + "\r" + kAdvice;
}

std::string TskippedSongs::Sentence() const
{
    std::string from;
    for (int source = jsRandomPlayList; source <= jsStacker; ++source) {
        if (counts_[source] == 0)
            continue;
        if (!from.empty())
            from += ", ";
        if (total_ > 1)
            from += std::to_string(counts_[source]) + " ";
        from += std::string("from ") + SourceName(source);
    }
    if (total_ == 1)
        return "The file " + first_ + " could not be located and was skipped (" + from + ").";
    return std::to_string(total_) + " songs could not be located and were skipped (" + from +
           "), the first " + first_ + ".";
}
