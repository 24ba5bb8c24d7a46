/*
 * A recording test double for the media player. Each overridden call appends a line to Calls,
 * holding the call name and any argument, and most of them then forward to TcustomMediaPlayer so
 * the base behaviour still runs. The public fields State, Position, Volume, Connected and
 * MissingFiles decide what the queries return. Playback keeps two tags: PlayTag puts a clone in
 * preparedTag_, and StartPrepared moves it into currentTag_, reports the start and prepares the
 * next tag from DoGetNextTagger. A start still flagged in startUnnoticed_ is reported before the
 * prepared tag is replaced.
 */
#include "support/testmediaplayer.h"

#include "core/songs/audiotag.h"

#include <algorithm>

TtestMediaPlayer::TtestMediaPlayer() = default;
TtestMediaPlayer::~TtestMediaPlayer() = default;

std::size_t TtestMediaPlayer::CountCalls(std::string_view call) const
{
    return static_cast<std::size_t>(std::count(Calls.begin(), Calls.end(), call));
}

// Record is const so that const queries can log as well, which means Calls has to be mutable.
void TtestMediaPlayer::Record(std::string_view call, std::string_view argument) const
{
    std::string line(call);
    if (!argument.empty()) {
        line += ' ';
        line += argument;
    }
    Calls.push_back(std::move(line));
}

void TtestMediaPlayer::Record(std::string_view call, const TaudioTag* aTag) const
{
    // A null tag is logged as "nil", so tests can expect a fixed line.
    Record(call, aTag != nullptr ? aTag->Filename() : std::string("nil"));
}

const TaudioTag* TtestMediaPlayer::StartPrepared()
{
    ReportStart();
    PreloadNext();
    return currentTag_.get();
}

void TtestMediaPlayer::ReportStart()
{
    // Seen before it is reported: the list changes the report leads to must not report it again.
    startUnnoticed_ = false;
    // Moving the prepared tag into the current one leaves preparedTag_ empty until PreloadNext
    // fills it again.
    currentTag_ = std::move(preparedTag_);
    State = mpsPlaying;
    DoPlaybackStart(currentTag_.get());
}

void TtestMediaPlayer::ReportUnnoticedStart()
{
    if (startUnnoticed_)
        ReportStart();
}

bool TtestMediaPlayer::IsConnected()
{
    Record("IsConnected");
    return Connected;
}

TmediaPlayState TtestMediaPlayer::GetState()
{
    Record("GetState");
    return State;
}

int TtestMediaPlayer::GetSupportLevel() const
{
    Record("GetSupportLevel");
    return TcustomMediaPlayer::GetSupportLevel();
}

const TaudioTag* TtestMediaPlayer::GetCurrentTag() const
{
    Record("GetCurrentTag");
    return currentTag_.get();
}

void TtestMediaPlayer::PlayTag(const TaudioTag* aTag)
{
    Record("PlayTag", aTag);
    Wanted = true;
    // A start that is still pending is reported first, so replacing the prepared tag does not lose
    // it.
    ReportUnnoticedStart();
    preparedTag_ = aTag != nullptr ? aTag->Clone() : nullptr;
    StartPrepared();
}

std::uint32_t TtestMediaPlayer::GetPosition()
{
    Record("GetPosition");
    return Position;
}

void TtestMediaPlayer::SetPosition(std::uint32_t ms)
{
    Record("SetPosition", std::to_string(ms));
    Position = ms;
}

std::uint8_t TtestMediaPlayer::GetVolume() const
{
    Record("GetVolume");
    return Volume;
}

void TtestMediaPlayer::SetVolume(std::uint8_t volume)
{
    Record("SetVolume", std::to_string(volume));
    Volume = volume;
    TcustomMediaPlayer::SetVolume(volume);
}

void TtestMediaPlayer::DoFileNotFound(const TaudioTag* aTag)
{
    Record("DoFileNotFound", aTag);
    TcustomMediaPlayer::DoFileNotFound(aTag);
}

void TtestMediaPlayer::DoGetNextTagger(const TaudioTag*& aTag)
{
    Record("DoGetNextTagger");
    TcustomMediaPlayer::DoGetNextTagger(aTag);
}

void TtestMediaPlayer::DoInitialise()
{
    Record("DoInitialise");
    TcustomMediaPlayer::DoInitialise();
}

void TtestMediaPlayer::DoPlaybackFinished(const TaudioTag* aTag)
{
    Record("DoPlaybackFinished", aTag);
    TcustomMediaPlayer::DoPlaybackFinished(aTag);
}

void TtestMediaPlayer::DoPlaybackStart(const TaudioTag* aTag)
{
    Record("DoPlaybackStart", aTag);
    TcustomMediaPlayer::DoPlaybackStart(aTag);
}

void TtestMediaPlayer::DoStateChange(TmediaPlayState state)
{
    Record("DoStateChange", std::to_string(state));
    TcustomMediaPlayer::DoStateChange(state);
}

void TtestMediaPlayer::DoTimeChange(std::uint32_t msPos, std::uint32_t msLength)
{
    Record("DoTimeChange", std::to_string(msPos) + " " + std::to_string(msLength));
    TcustomMediaPlayer::DoTimeChange(msPos, msLength);
}

void TtestMediaPlayer::DoUninitialise()
{
    Record("DoUninitialise");
    TcustomMediaPlayer::DoUninitialise();
}

void TtestMediaPlayer::DoVolumeChange(std::uint8_t volume)
{
    Record("DoVolumeChange", std::to_string(volume));
    TcustomMediaPlayer::DoVolumeChange(volume);
}

void TtestMediaPlayer::Play()
{
    Record("Play");
    State = mpsPlaying;
    // Play and Next set Wanted and Stop clears it, and PlaybackWanted reports it; Pause leaves it
    // unchanged.
    Wanted = true;
}

void TtestMediaPlayer::Stop()
{
    Record("Stop");
    State = mpsStopped;
    Wanted = false;
}

void TtestMediaPlayer::Pause()
{
    Record("Pause");
    State = mpsPaused;
}

void TtestMediaPlayer::Next()
{
    Record("Next");
    Wanted = true;
}

void TtestMediaPlayer::Configure()
{
    Record("Configure");
}

void TtestMediaPlayer::LoadSettings(const TIniFile& ini, const std::string& section)
{
    Record("LoadSettings", section);
    TcustomMediaPlayer::LoadSettings(ini, section);
}

void TtestMediaPlayer::SaveSettings(TIniFile& ini, const std::string& section)
{
    Record("SaveSettings", section);
    TcustomMediaPlayer::SaveSettings(ini, section);
}

void TtestMediaPlayer::Initialise(platform::TWindowHandle ownerWindow)
{
    Record("Initialise");
    TcustomMediaPlayer::Initialise(ownerWindow);
}

void TtestMediaPlayer::Uninitialise()
{
    Record("Uninitialise");
    TcustomMediaPlayer::Uninitialise();
}

void TtestMediaPlayer::PreloadNext()
{
    Record("PreloadNext");
    // As in PlayTag, a pending start is reported before preparedTag_ is overwritten.
    ReportUnnoticedStart();
    const TaudioTag* next = nullptr;
    // The base class supplies the next tag through DoGetNextTagger, and that call is itself
    // recorded.
    DoGetNextTagger(next);
    preparedTag_ = next != nullptr ? next->Clone() : nullptr;
}

bool TtestMediaPlayer::SongFileExists(const TaudioTag& aTag)
{
    // FileChecks counts the calls, and a file counts as missing only if its name is listed in
    // MissingFiles.
    ++FileChecks;
    return MissingFiles.count(aTag.Filename()) == 0;
}

bool TtestMediaPlayer::PlaybackWanted() const
{
    return Wanted;
}

void TtestMediaPlayer::Tell(const std::string& text, const std::string& caption, TmessageIcon)
{
    // Each notice is stored as its caption and text joined by a carriage return.
    Notices.push_back(caption + "\r" + text);
}
