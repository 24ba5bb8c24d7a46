/*
 * TfrmMain adds the main skin's own controls to the base application window: a track position bar,
 * an upside-down volume bar, a clock, and a details panel. The details panel shows the playing
 * song and counts for the queue, the playlist and the library. The constructor builds these
 * widgets, and FormCreate later moves them into the base class's controls panel together with its
 * time display. Each player or list hook calls the base class first, then returns without touching
 * widgets once Closing() is true. Every detail label carries a "Tag" property, and
 * DetailsFontsChanged uses it to pick which of OtherFonts' fonts the label gets.
 */
#include "app/windows/frmmain.h"

#include "app/qt/helpers/guiutils.h"
#include "app/qt/services/dialogservice.h"
#include "app/qt/services/exceptionboundary.h"
#include "app/windows/menutoolbutton.h"
#include "controls/daskellabel.h"
#include "controls/digitalclock2.h"
#include "controls/digitaldisplay.h"
#include "controls/htmllistbox.h"
#include "controls/orvanebutton.h"
#include "controls/orvanemultibutton.h"
#include "controls/orvanepanel.h"
#include "controls/orvanescrollbar.h"
#include "controls/qtfont.h"
#include "core/captions/nowplayingtexts.h"
#include "core/jukebox/customlocaljukeboxlist.h"
#include "core/jukebox/localjukebox.h"
#include "core/songs/audiotaglist.h"
#include "core/util/orvanexutils.h"
#include "platform/inifile.h"
#include "platform/qtstring.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The timer's height also fixes the volume bar's height, so the two stand the same size side by
// side in the controls panel.
constexpr int kTimerWidth = 110;
constexpr int kTimerHeight = 54;
// This is the whole gap to the panel's right edge; FormCreate subtracts the layout's own right
// margin from it.
constexpr int kTimerRightMargin = 10;
// Shown in lblActiveList at creation and whenever ActivePreloadedListChanged is given a null list.
constexpr const char* kNone = "[none]";

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : TfrmSkinnedJukeboxApp(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Orvane Mp3 Jukebox"));
    // The bars and the clock are only created here; they join a layout in FormCreate, after the
    // base class has built the controls panel's layout.
    BuildPositionAndVolume();
    BuildClock();
    BuildDetails();
    alMain.actnViewMinimize->setVisible(true);
    // Through the command table like the other queue edits: the busy flag and the queue-controls lock hold.
    Commands().Add(actnQueueMoveTo, TpartyPlayOption::QueueControls, false, [this] { QueueMoveTo(true); });
    // A font change reaches all detail labels, the clock, the time display and the tool bar
    // through DetailsFontsChanged.
    OtherFonts().OnChange = [this](TtagFonts*) { Guarded([this] { DetailsFontsChanged(); }); };
}

// ---- Creation

void TfrmMain::BuildPositionAndVolume()
{
    // The range 0..100 holds only until the first TimeChanged, which sets the maximum to the
    // song's length in milliseconds. So the steps below are 5 and 10 seconds.
    sbTrackPosition = new TorvaneScrollBar(ControlsPanel());
    sbTrackPosition->setObjectName(QStringLiteral("sbTrackPosition"));
    sbTrackPosition->SetStyle(TosbStyle::osbHorizontal);
    sbTrackPosition->SetMin(0);
    sbTrackPosition->SetMax(100);
    sbTrackPosition->SetSmallStep(5000);
    sbTrackPosition->SetLargeStep(10000);
    // A seek on every pixel of a drag would stutter the song: the position goes when the thumb is let go.
    sbTrackPosition->SetNoChangeWhileMoving(true);
    sbTrackPosition->setFixedHeight(16);
    sbTrackPosition->PositionChanged = [this](QObject*, int value) {
        // The clamp keeps a negative bar value from wrapping to a huge unsigned position.
        Guarded([this, value] { SetPosition(static_cast<std::uint32_t>(std::max(0, value)), false); });
    };
    sbVolume = new TorvaneScrollBar(ControlsPanel());
    sbVolume->setObjectName(QStringLiteral("sbVolume"));
    sbVolume->SetStyle(TosbStyle::osbVertical);
    sbVolume->SetMin(0);
    sbVolume->SetMax(kVolumeMax);
    sbVolume->SetSmallStep(1);
    sbVolume->SetLargeStep(10);
    sbVolume->setToolTip(QStringLiteral("Adjust the volume."));
    sbVolume->setFixedSize(16, kTimerHeight);
    // The top of the bar is loudest.
    sbVolume->PositionChanged = [this](QObject*, int value) {
        // Example with the bar at 0, the top: the volume is kVolumeMax. With the bar at
        // kVolumeMax, the bottom, the volume is 0. VolumeChanged applies the same subtraction the
        // other way.
        Guarded([this, value] { SetVolume(static_cast<std::uint8_t>(kVolumeMax - value), false); });
    };
    for (QWidget* bar : {static_cast<QWidget*>(sbTrackPosition), static_cast<QWidget*>(sbVolume)})
        SkinComponents().Add(bar);
}

void TfrmMain::BuildClock()
{
    clock = new TdigitalClock2(ControlsPanel());
    clock->setObjectName(QStringLiteral("clock"));
    clock->SetClockStyle(TclockStyle::cs12hr);
    clock->setToolTip(QStringLiteral("Click to toggle between 12/24hr clocks."));
    clock->setFixedSize(96, 30);
    // A click swaps between the two styles; LoadSettings and SaveSettings keep the choice in the
    // General section.
    clock->OnClick = [this](QObject*) {
        Guarded([this] {
            clock->SetClockStyle(clock->ClockStyle() == TclockStyle::cs12hr ? TclockStyle::cs24hr
                                                                            : TclockStyle::cs12hr);
        });
    };
}

// Creates a white label in the cover-details widget. The tag decides its font in
// DetailsFontsChanged, and only named labels can be found by Label().
TdaskelLabel* TfrmMain::DetailLabel(const char* name, const QString& text, int tag)
{
    auto* label = new TdaskelLabel(text, CoverDetails());
    // An empty name leaves the object name unset, as for the caption labels.
    if (*name)
        label->setObjectName(platform::ToQString(name));
    label->setProperty("Tag", tag);
    label->SetFontColor(clWhite);
    return label;
}

void TfrmMain::BuildDetails()
{
    auto* row = new QHBoxLayout(CoverDetails());
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(16);

    // The playing song: a caption and a value a line.
    auto* track = new QGridLayout;
    track->setHorizontalSpacing(4);
    track->setVerticalSpacing(0);
    // Each entry gives a caption, the value label's object name, and the member that receives the
    // new value label.
    const TdetailLine nowPlaying[] = {{"Track :", "lblTrack", &lblTrack},
                                      {"Artist :", "lblArtist", &lblArtist},
                                      {"Album :", "lblAlbum", &lblAlbum},
                                      {"Length:", "lblDuration", &lblDuration},
                                      {"Mode :", "lblMode", &lblMode}};
    // Counts grid rows: the five song lines take rows 0 to 4, the technical row takes 5, and the
    // empty stretch row is 6.
    int line = 0;
    for (const auto& entry : nowPlaying) {
        // Captions go in column 0 with the caption tag; their value labels go in column 1 with the
        // value tag.
        track->addWidget(DetailLabel("", platform::ToQString(entry.caption), kTagTrackCaptions), line, 0);
        *entry.label = DetailLabel(entry.name, QString(), kTagTrackValues);
        track->addWidget(*entry.label, line++, 1);
    }
    auto* technical = new QHBoxLayout;
    technical->setSpacing(8);
    lblBitrate = DetailLabel("lblBitrate", QString(), kTagTrackValues);
    lblSampleRate = DetailLabel("lblSampleRate", QString(), kTagTrackValues);
    lblFileType = DetailLabel("lblFileType", QString(), kTagTrackValues);
    for (QWidget* label : {lblBitrate, lblSampleRate, lblFileType})
        technical->addWidget(label);
    technical->addStretch(1);
    // The bit rate, sample rate and file type share one row under Mode, in the value column.
    track->addLayout(technical, line++, 1);
    track->setColumnStretch(1, 1);
    // The stretch on the empty row after the last one keeps the lines packed at the top.
    track->setRowStretch(line, 1);
    // The counts keep the room their numbers need; the playing song's column takes what is left.
    row->addLayout(track, 1);

    AddCountPanel(*row, "Queue Details",
                  {{"Track Count :", "lblQueueCount", &lblQueueCount},
                   {"Duration :", "lblQueueDuration", &lblQueueDuration}});
    AddCountPanel(*row, "Playlist Details",
                  {{"Track Count :", "lblPlaylistCount", &lblPlaylistCount},
                   {"Duration :", "lblPlaylistDuration", &lblPlaylistDuration},
                   {"Active List :", "lblActiveList", &lblActiveList}});
    AddCountPanel(*row, "Global List Details",
                  {{"Track Count :", "lblGlobalCount", &lblGlobalCount},
                   {"Duration :", "lblGlobalDuration", &lblGlobalDuration},
                   {"Artists :", "lblArtistCount", &lblArtistCount},
                   {"Albums :", "lblAlbumCount", &lblAlbumCount}});
    // The queue's duration starts as minutes and seconds; the playlist and library durations start
    // with hours as well.
    lblQueueDuration->SetCaption(platform::ToQString(SecondsToMS(0)));
    lblPlaylistDuration->SetCaption(platform::ToQString(SecondsToHMS(0)));
    lblGlobalDuration->SetCaption(platform::ToQString(SecondsToHMS(0)));
    lblActiveList->SetCaption(platform::ToQString(kNone));
    // The playing song's values and the playlist's name are cut in the room their panel has: a least width of
    // the whole text would widen the panel, squeeze the queue or the counts, or grow the window.
    for (QWidget* label : {lblTrack, lblArtist, lblAlbum, lblDuration, lblMode, lblBitrate, lblSampleRate,
                           lblFileType, lblActiveList})
        label->setMinimumWidth(1);
}

// Row 0 holds the heading across both columns, and each line gets a caption and a value label
// starting at "0". The stretch factor 0 keeps the panel at the width its contents need.
void TfrmMain::AddCountPanel(QHBoxLayout& row, const char* heading, std::initializer_list<TdetailLine> lines)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    grid->addWidget(DetailLabel("", platform::ToQString(heading), kTagPanelHeadings), 0, 0, 1, 2);
    int at = 1;
    for (const TdetailLine& line : lines) {
        grid->addWidget(DetailLabel("", platform::ToQString(line.caption), kTagCountRows), at, 0);
        *line.label = DetailLabel(line.name, QStringLiteral("0"), kTagCountRows);
        grid->addWidget(*line.label, at++, 1);
    }
    grid->setRowStretch(at, 1);
    grid->setColumnStretch(1, 1);
    row.addLayout(grid, 0);
}

void TfrmMain::FormCreate()
{
    // The base class creates the time display and the controls panel's layout, which the steps
    // below rearrange.
    TfrmSkinnedJukeboxApp::FormCreate();
    // The time display leaves the song title for the controls panel, beside the clock and the volume.
    TdigitalDisplay* timer = TimeDisplay();
    // The timer leaves its old layout before it is added to the controls panel, so only one layout
    // places it.
    if (QLayout* old = timer->parentWidget()->layout())
        old->removeWidget(timer);
    timer->setFixedSize(kTimerWidth, kTimerHeight);
    // If the panel's layout is not a horizontal box, the bars, the clock and the timer are left
    // out of any layout.
    if (auto* controls = qobject_cast<QHBoxLayout*>(ControlsPanel()->layout())) {
        // The panel's stretch goes to the position bar.
        if (QLayoutItem* stretch = controls->itemAt(controls->count() - 1); stretch && stretch->spacerItem())
            delete controls->takeAt(controls->count() - 1);
        controls->addSpacing(8);
        controls->addWidget(sbTrackPosition, 1);
        controls->addSpacing(8);
        controls->addWidget(sbVolume);
        controls->addWidget(clock);
        controls->addWidget(timer);
        // Example: a layout right margin of 4 adds 6 pixels of spacing, so the timer ends 10
        // pixels from the panel's edge.
        controls->addSpacing(kTimerRightMargin - controls->contentsMargins().right());
    }
    // Gives the widgets just placed their fonts from the current settings.
    DetailsFontsChanged();
}

// ---- Player

void TfrmMain::TimeChanged(std::uint32_t msPosition, std::uint32_t msLength)
{
    TfrmSkinnedJukeboxApp::TimeChanged(msPosition, msLength);
    if (Closing())
        return;
    // The position and length are both in milliseconds, as the bar's range is.
    const int length = TrackLengthMs(msLength);
    // The bar's range is never empty: a song of no known length holds the thumb at the start.
    const int max = std::max(1, length);
    if (sbTrackPosition->Max() != max)
        sbTrackPosition->SetMax(max);
    // A position past the end is held at the length: 185000 ms into a song of 180000 ms shows as
    // 180000.
    const int position = std::min(TrackLengthMs(msPosition), length);
    // The value is compared first, so an unchanged position sets nothing.
    if (sbTrackPosition->Value() != position)
        sbTrackPosition->SetValueQuiet(position);
    // Whole seconds: a 183500 ms song is formatted as 183 seconds.
    SetText(lblDuration, SecondsToMS(length / 1000));
}

void TfrmMain::PlaybackStarted(const TaudioTag* song)
{
    TfrmSkinnedJukeboxApp::PlaybackStarted(song);
    if (!Closing())
        ShowNowPlaying(NowPlayingTexts(song));
}

void TfrmMain::ShowNowPlaying(const TnowPlayingTexts& texts)
{
    SetText(lblTrack, texts.Track);
    SetText(lblArtist, texts.Artist);
    SetText(lblAlbum, texts.Album);
    SetText(lblDuration, texts.Duration);
    SetText(lblMode, texts.Mode);
    SetText(lblBitrate, texts.BitRate);
    SetText(lblSampleRate, texts.SampleRate);
    SetText(lblFileType, texts.FileType);
}

void TfrmMain::PlayerStateChanged(TmediaPlayState state)
{
    TfrmSkinnedJukeboxApp::PlayerStateChanged(state);
    // When the player stops, the thumb goes back to the start; the range stays as TimeChanged last
    // set it.
    if (!Closing() && state == mpsStopped)
        sbTrackPosition->SetValueQuiet(0);
}

void TfrmMain::VolumeChanged(std::uint8_t volume)
{
    TfrmSkinnedJukeboxApp::VolumeChanged(volume);
    if (Closing())
        return;
    // The reverse of the bar's handler, so the thumb stays where the user's own drag would put it.
    const int value = kVolumeMax - volume;
    if (sbVolume->Value() != value)
        sbVolume->SetValueQuiet(value);
}

void TfrmMain::ApplyPartyPlayState()
{
    TfrmSkinnedJukeboxApp::ApplyPartyPlayState();
    if (Closing())
        return;
    // True when party play is off. During party play, neither the volume nor the position can be
    // changed from these bars.
    const bool on = !IsPartyPlay();
    sbVolume->setEnabled(on);
    sbTrackPosition->setEnabled(on);
}

// ---- Lists

void TfrmMain::QueueChanged()
{
    TfrmSkinnedJukeboxApp::QueueChanged();
    if (Closing())
        return;
    // The queue's count and duration come from the jukebox's queue on every change.
    const TlistDetailsTexts queue = QueueDetailsTexts(&GetJukebox().Queue());
    SetText(lblQueueCount, queue.Count);
    SetText(lblQueueDuration, queue.Duration);
}

void TfrmMain::PlaylistChanged()
{
    TfrmSkinnedJukeboxApp::PlaylistChanged();
    if (!Closing())
        UpdatePlaylistDetails();
}

void TfrmMain::PlaylistsChanged()
{
    TfrmSkinnedJukeboxApp::PlaylistsChanged();
    if (!Closing())
        UpdatePlaylistDetails();
}

void TfrmMain::UpdatePlaylistDetails()
{
    // The counts are for the library's current playlist, not for the active preloaded list.
    const TlistDetailsTexts playlist = ListDetailsTexts(GetLocalJukeboxList().GetCurrentPlaylist());
    SetText(lblPlaylistCount, playlist.Count);
    SetText(lblPlaylistDuration, playlist.Duration);
}

void TfrmMain::ActivePreloadedListChanged(TaudioTagList* list)
{
    TfrmSkinnedJukeboxApp::ActivePreloadedListChanged(list);
    if (Closing())
        return;
    const TlistDetailsTexts details = ListDetailsTexts(list);
    SetText(lblPlaylistCount, details.Count);
    SetText(lblPlaylistDuration, details.Duration);
    // A null list shows kNone; the count and duration come from ListDetailsTexts with the same
    // pointer.
    SetText(lblActiveList, list ? list->Title() : std::string(kNone));
}

void TfrmMain::JukeboxListEventsGlobalListChange(TcustomJukeboxList* sender)
{
    TfrmSkinnedJukeboxApp::JukeboxListEventsGlobalListChange(sender);
    if (!Closing())
        UpdateGlobalDetails();
}

void TfrmMain::UpdateGlobalDetails()
{
    const TcustomJukeboxList& library = GetJukeboxList();
    const TlistDetailsTexts global = ListDetailsTexts(&library.GlobalList());
    SetText(lblGlobalCount, global.Count);
    SetText(lblGlobalDuration, global.Duration);
    // The artist and album counts are plain numbers, so no duration formatting applies here.
    SetText(lblArtistCount, std::to_string(library.Artists().Count()));
    SetText(lblAlbumCount, std::to_string(library.Albums().Count()));
}

// ---- Move To

void TfrmMain::QueueMoveTo(bool force)
{
    // Returns when Forced says no. The constructor's command entry calls this with true.
    if (!Forced(force, actnQueueMoveTo))
        return;
    ThtmlListBox& list = *QueueList();
    const int count = list.Count();
    const int current = list.ItemIndex();
    // Moving needs at least two items and a current item that is in range and selected.
    if (count < 2 || current < 0 || current >= count || !list.Selected(current))
        return;
    int left = 0;
    int top = 0;
    // The button's screen position is passed to the dialog so it can open beside the button.
    GetAbsolutePos(QueueMoveToButton(), left, top);
    // The dialog asks for a position from 0 to count minus 1, starting at the current item.
    const int target = TdialogService::Current().AskQueuePosition(this, 0, count - 1, current, left, top);
    // An unchanged or out-of-range answer leaves the queue as it is.
    if (target == current || target < 0 || target >= count)
        return;
    MoveQueueItem(current, target, true);
    // The selection follows the moved item to its new place.
    list.clearSelection();
    list.SetItemIndex(target);
    list.SetSelected(target, true);
}

// ---- Fonts

void TfrmMain::DetailsFontsChanged()
{
    if (Closing())
        return;
    const TtagFonts& fonts = OtherFonts();
    const auto apply = [](QWidget* widget, const TFontDesc& font) { widget->setFont(ToQFont(font)); };
    apply(clock, fonts.TitleFont());
    clock->SetFontColor(fonts.TitleFont().Color);
    apply(TimeDisplay(), fonts.CharacterFont());
    TimeDisplay()->SetFontColor(fonts.CharacterFont().Color);
    // The tool bar is found by name; without it, the tool bar and its panel height are left
    // unchanged.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("tbMain"))) {
        apply(bar, fonts.DurationFont());
        for (TmenuToolButton* button : bar->findChildren<TmenuToolButton*>())
            button->SetFontColor(fonts.DurationFont().Color);
        // The menu's tool bar is as high as its captions and a margin.
        ToolbarPanel()->setFixedHeight(QFontMetrics(bar->font()).height() + 8);
    }
    // Labels are matched by their Tag property; any label with a tag outside these four keeps its
    // font.
    for (TdaskelLabel* label : findChildren<TdaskelLabel*>()) {
        const TFontDesc* font = nullptr;
        switch (label->property("Tag").toInt()) {
        case kTagCountRows:
            font = &fonts.AlbumFont();
            break;
        case kTagPanelHeadings:
            font = &fonts.ArtistFont();
            break;
        case kTagTrackCaptions:
            font = &fonts.IndexFont();
            break;
        case kTagTrackValues:
            font = &fonts.TitleFont();
            break;
        default:
            continue;
        }
        apply(label, *font);
        label->SetFontColor(font->Color);
    }
}

// ---- Settings

void TfrmMain::LoadSettings(const TIniFile& ini)
{
    TfrmSkinnedJukeboxApp::LoadSettings(ini);
    // Two styles only: anything but 1 is the 12-hour clock.
    const auto current = static_cast<int>(clock->ClockStyle());
    // A missing key passes the clock's current style as the default.
    clock->SetClockStyle(ini.ReadInteger("General", "ClockStyle", current) == 1 ? TclockStyle::cs24hr
                                                                                : TclockStyle::cs12hr);
}

void TfrmMain::SaveSettings(TIniFile& ini)
{
    TfrmSkinnedJukeboxApp::SaveSettings(ini);
    // Written as the style's integer value, which LoadSettings compares with 1.
    ini.WriteInteger("General", "ClockStyle", static_cast<int>(clock->ClockStyle()));
}

// ---- Helpers

TdaskelLabel* TfrmMain::Label(const char* name) const
{
    // Only labels given an object name in DetailLabel can be found; caption labels cannot.
    return findChild<TdaskelLabel*>(platform::ToQString(name));
}

void TfrmMain::SetText(TdaskelLabel* label, const std::string& text)
{
    const QString caption = platform::ToQString(text);
    // Setting the caption only when the text differs spares the label an update on each repeated
    // event.
    if (label->text() != caption)
        label->SetCaption(caption);
}
