/*
 * Plays a playlist in answer to Winamp-style remote-control messages. HandleMessage and
 * HandleCopyData turn a window message into Request or Command, which call the button methods.
 * PlayFrom is the only place a song is opened and started, and it walks entries through Following,
 * which applies shuffle and repeat. A QTimer firing every kTickMs lets Tick poll the sound output
 * and call SongEnded when a playing song has finished. Every state change is announced through
 * Report.
 */
#include "standinplayer.h"

#include "platform/winampipc.h"
#include "platform/windowmessages.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

using namespace platform;

namespace {

// How often a playing song is checked for its end, in real milliseconds.
constexpr int kTickMs = 10;

// A name that another program hands over must be a regular file or no file at all: a name that is not
// there is an entry played past, as a playlist's line for a missing file is (the jukebox hands its dummy
// entry so when it cannot write its hand-over list). A folder, a FIFO or a device is refused, and so is a
// name with a NUL in it, which is not the file the system would open.
bool IsFileName(const std::string& fileName)
{
    // A std::string can carry an embedded NUL, which c_str() would cut the name at.
    if (fileName.empty() || fileName.find('\0') != std::string::npos)
        return false;
    std::error_code ec;
    // With the error_code overload status never throws: a missing file gives not_found, and other
    // failures give a type that is refused below.
    const std::filesystem::file_type type = std::filesystem::status(fileName, ec).type();
    return type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found;
}

} // namespace

TstandinPlayer::TstandinPlayer(std::unique_ptr<TsoundOutput> output) : output_(std::move(output))
{
    // volume_ starts at 255; SetVolume would skip an unchanged value, so the output is told
    // directly here.
    output_->SetVolume(volume_);
    ticker_.setInterval(kTickMs);
    // Using ticker_ as the context object ties the connection's lifetime to the timer.
    QObject::connect(&ticker_, &QTimer::timeout, &ticker_, [this] { Tick(); });
}

std::int32_t TstandinPlayer::HandleMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // For WM_USER the request code arrives in lParam and its argument in wParam, so the order is
    // swapped here.
    if (msg == WM_USER)
        return Request(lParam, wParam);
    // Only the low 16 bits carry the command id; for example, 0x00010028 becomes 0x0028.
    if (msg == WM_COMMAND)
        return Command(wParam & 0xFFFF);
    if (msg == WM_CLOSE)
        return Command(winamp::CommandClose);
    return 0;
}

std::int32_t TstandinPlayer::HandleCopyData(std::intptr_t tag, const std::string& data)
{
    // The limit counts a terminator, so a name of exactly kMaxNameBytes bytes followed by one NUL
    // is still taken.
    if (tag != winamp::IpcPlayFile || data.size() > TstandinPlaylist::kMaxNameBytes + 1)
        return 0;
    std::string fileName = data;
    // Every trailing NUL is removed, so an all-NUL payload becomes empty and IsFileName refuses
    // it.
    while (!fileName.empty() && fileName.back() == '\0')
        fileName.pop_back();
    if (!IsFileName(fileName))
        return 0;
    return playlist_.Append(fileName) ? 1 : 0;
}

std::int32_t TstandinPlayer::Request(std::intptr_t code, std::intptr_t argument)
{
    switch (code) {
    case winamp::IpcGetVersion:
        return winamp::Version;
    case winamp::IpcClearPlaylist:
        ClearPlaylist();
        return 0;
    case winamp::IpcStartPlay:
        // Unlike Play, this restarts the entry at position_ even when paused.
        PlayFrom(position_, 1);
        return 0;
    case winamp::IpcIsPlaying:
        return state_ == TState::Playing  ? winamp::StatePlaying
               : state_ == TState::Paused ? winamp::StatePaused
                                          : winamp::StateStopped;
    case winamp::IpcGetOutputTime:
        if (argument == winamp::OutputPositionMs)
            return static_cast<std::int32_t>(PositionMs());
        if (argument == winamp::OutputLengthSeconds)
            return loaded_ ? song_.LengthSeconds() : 0;
        if (argument == winamp::OutputLengthMs)
            return static_cast<std::int32_t>(std::min<std::uint32_t>(LengthMs(), 0x7FFFFFFF));
        return 0;
    case winamp::IpcJumpToTime:
        // Negative times become 0, and larger ones are capped to the int32 range before JumpTo
        // compares them with the length.
        return JumpTo(
            argument < 0 ? 0 : static_cast<std::uint32_t>(std::min<std::intptr_t>(argument, 0x7FFFFFFF)));
    case winamp::IpcSetPlaylistPos:
        // Any negative value becomes -1, which SetPosition ignores.
        SetPosition(static_cast<int>(std::clamp<std::intptr_t>(argument, -1, 0x7FFFFFFF)));
        return 0;
    case winamp::IpcSetVolume:
        // QueryVolume only reads the volume; any other argument is clamped to 0..255 and set.
        if (argument == winamp::QueryVolume)
            return volume_;
        SetVolume(static_cast<int>(std::clamp<std::intptr_t>(argument, 0, 255)));
        return 0;
    case winamp::IpcGetListLength:
        return playlist_.Count();
    case winamp::IpcGetListPos:
        return position_;
    case winamp::IpcGetShuffle:
        return shuffle_ ? 1 : 0;
    case winamp::IpcGetRepeat:
        return repeat_ ? 1 : 0;
    case winamp::IpcSetShuffle:
        shuffle_ = argument != 0;
        return 0;
    case winamp::IpcSetRepeat:
        repeat_ = argument != 0;
        return 0;
    default:
        return 0;
    }
}

std::int32_t TstandinPlayer::Command(std::intptr_t command)
{
    switch (command) {
    case winamp::CommandPlay:
        Play();
        break;
    case winamp::CommandPause:
        Pause();
        break;
    case winamp::CommandStop:
        Stop();
        break;
    case winamp::CommandNext:
        Next();
        break;
    case winamp::CommandPrevious:
        Previous();
        break;
    case winamp::CommandClose:
        // Stop comes first so that a playing player reports "stop" before "close".
        Stop();
        Report("close");
        if (OnClose)
            OnClose();
        break;
    default:
        break;
    }
    return 0;
}

std::uint32_t TstandinPlayer::PositionMs() const
{
    return state_ == TState::Stopped ? 0 : output_->PositionMs();
}

std::uint32_t TstandinPlayer::LengthMs() const
{
    return loaded_ ? song_.LengthMs() : 0;
}

void TstandinPlayer::Play()
{
    if (state_ == TState::Paused) {
        output_->Resume();
        state_ = TState::Playing;
        ticker_.start();
        Report("resume");
        return;
    }
    // Pressed while playing, it starts the entry at the playlist position afresh.
    PlayFrom(position_, 1);
}

void TstandinPlayer::Pause()
{
    if (state_ == TState::Playing) {
        output_->Pause();
        state_ = TState::Paused;
        ticker_.stop();
        Report("pause");
    } else if (state_ == TState::Paused) {
        // A second pause resumes, so the button toggles.
        Play();
    }
}

void TstandinPlayer::Stop()
{
    // Output and ticker are always stopped, but "stop" is reported only on a real change of state.
    output_->Stop();
    ticker_.stop();
    if (state_ != TState::Stopped)
        Report("stop");
    state_ = TState::Stopped;
}

void TstandinPlayer::Next()
{
    const int next = Following(position_, 1, true);
    if (next < 0)
        return;
    // While stopped, Next only moves the position; the next Play starts there.
    if (state_ == TState::Stopped)
        position_ = next;
    else
        PlayFrom(next, 1);
}

void TstandinPlayer::Previous()
{
    const int previous = Following(position_, -1, true);
    if (previous < 0)
        return;
    if (state_ == TState::Stopped)
        position_ = previous;
    else
        PlayFrom(previous, -1);
}

void TstandinPlayer::ClearPlaylist()
{
    // The song being played goes on; a stopped one is forgotten with its list.
    playlist_.Clear();
    position_ = 0;
    if (state_ == TState::Stopped)
        loaded_ = false;
}

void TstandinPlayer::SetPosition(int index)
{
    // With an empty playlist std::max makes index 0 still valid, keeping position_ at 0.
    if (index >= 0 && index < std::max(playlist_.Count(), 1))
        position_ = index;
}

void TstandinPlayer::SetVolume(int volume)
{
    const int clamped = std::clamp(volume, 0, 255);
    if (clamped == volume_)
        return;
    volume_ = clamped;
    output_->SetVolume(volume_);
    Report("volume " + std::to_string(volume_));
}

std::int32_t TstandinPlayer::JumpTo(std::uint32_t ms)
{
    if (state_ == TState::Stopped)
        return winamp::JumpNotPlaying;
    // A jump to or past the end acts like the song playing out and moves on to the next entry.
    if (ms >= song_.LengthMs()) {
        SongEnded();
        return winamp::JumpPastEnd;
    }
    const bool paused = state_ == TState::Paused;
    // The output restarts at ms, and a paused song is paused again; state_ and ticker_ keep their
    // values.
    output_->Start(song_, ms);
    if (paused)
        output_->Pause();
    return winamp::JumpDone;
}

bool TstandinPlayer::PlayFrom(int index, int step)
{
    // tries caps attempts at the entry count, so with repeat wrapping, a list where no file opens
    // ends after one lap. For example, with 3 entries starting at 1, the tries are 1, 2 and 0,
    // then Stop.
    for (int tries = 0; index >= 0 && index < playlist_.Count() && tries < playlist_.Count(); ++tries) {
        TpcmWave wave;
        if (wave.Open(playlist_.At(index).fileName)) {
            position_ = index;
            song_ = wave;
            loaded_ = true;
            output_->Start(song_, 0);
            state_ = TState::Playing;
            ticker_.start();
            Report("play " + playlist_.At(index).fileName);
            return true;
        }
        // mayShuffle is false, so passing over unplayable entries walks in order even with shuffle
        // on.
        index = Following(index, step, false);
    }
    Stop();
    return false;
}

int TstandinPlayer::Following(int from, int step, bool mayShuffle)
{
    const int count = playlist_.Count();
    if (count == 0)
        return -1;
    if (mayShuffle && shuffle_ && count > 1) {
        // The pick is made among the count-1 other entries and shifted past from, so the current
        // entry is never chosen. For example, with count 4 and from 2, picks 0, 1 and 2 give 0, 1
        // and 3.
        std::uniform_int_distribution<int> pick(0, count - 2);
        const int other = pick(random_);
        return other >= from ? other + 1 : other;
    }
    const int next = from + step;
    if (next >= 0 && next < count)
        return next;
    if (!repeat_)
        return -1;
    // With repeat, stepping past either end wraps to the other end.
    return next < 0 ? count - 1 : 0;
}

void TstandinPlayer::SongEnded()
{
    // Drain comes before the next song starts, so the end of the old song is not cut off.
    output_->Drain();
    const int next = Following(position_, 1, true);
    // PlayFrom already stops on failure; this Stop also covers the end of a list without repeat.
    if (next < 0 || !PlayFrom(next, 1))
        Stop();
}

void TstandinPlayer::Report(const std::string& line) const
{
    if (OnReport)
        OnReport(line);
}

void TstandinPlayer::Tick()
{
    output_->Check();
    // ticker_ runs only while playing, but the state check keeps a late tick after a pause or stop
    // from moving on.
    if (state_ == TState::Playing && output_->Finished())
        SongEnded();
}
