/*
 * Runs a modal search dialog that lists the library's songs by title or artist as text is typed,
 * and can carry the on-screen keyboard docked below. Each text change only restarts a
 * zero-interval single-shot timer, so a burst of keys leads to one search once the event loop is
 * idle. FlushSearch, Results, TrackList and done run a due search first, so callers never see
 * lines for an older text. A search passes the host library's search index to TsongSearchModel,
 * and a model reset marks the cached Results stale. SearchSong runs the dialog and returns the
 * chosen song.
 */
#include "app/dialogs/frmsongsearch.h"

#include "app/dialogs/songsearchhost.h"
#include "app/dialogs/songsearchmodel.h"
#include "app/keyboard/frmkeyboard.h"
#include "app/qt/helpers/keyinput.h"
#include "app/qt/services/exceptionboundary.h"
#include "controls/alignlayout.h"
#include "controls/keyboardcontrol.h"
#include "controls/orvanebutton.h"
#include "controls/windowplacement.h"
#include "core/jukebox/customjukeboxlist.h"
#include "platform/qtstring.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {

// Form and top-row sizes used without the keyboard, and restored when it is undocked.
constexpr int kPlainWidth = 300;
constexpr int kPlainHeight = 150;
constexpr int kPlainTopHeight = 25;
// The lines shown above a docked keyboard.
constexpr int kShownLines = 8;

// Only the width is set; the button keeps the height it was created with.
TorvaneButton* DrawnButton(QWidget* parent, const char* name, const char* caption, int width)
{
    auto* button = new TorvaneButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->resize(width, button->height());
    return button;
}

void SetPointSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    // At least 1 point: a key height of 1 gives kh / 2 = 0, which becomes 1.
    font.setPointSize(std::max(1, size));
    widget->setFont(font);
}

TsongSearchIndex::Tby SearchBy(int mode)
{
    // Any mode other than smArtist searches by title.
    return mode == TfrmSongSearch::smArtist ? TsongSearchIndex::Tby::Artist : TsongSearchIndex::Tby::Title;
}

} // namespace

TfrmSongSearch::TfrmSongSearch(QWidget* parent) : TkeyboardableForm(parent)
{
    setObjectName("frmSongSearch");
    setWindowTitle("Song Search");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    // Laid out by alignment: the body fills the form, the top row sits above the list and the list
    // takes the rest; in the top row the mode button sits left, Cancel and OK sit right, and the
    // edit fills the middle.
    pnlBody = new QWidget(this);
    pnlBody->setObjectName("pnlBody");
    TalignLayout::SetAlign(pnlBody, TAlign::alClient);

    pnlTop = new QWidget(pnlBody);
    pnlTop->setObjectName("pnlTop");
    pnlTop->resize(kPlainWidth, kPlainTopHeight);
    TalignLayout::SetAlign(pnlTop, TAlign::alTop);
    lines_ = new TsongSearchModel(this);
    lbTracks = new QListView(pnlBody);
    lbTracks->setObjectName("lbTracks");
    lbTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    // One line's size for all: the view asks no other line than those it shows.
    lbTracks->setUniformItemSizes(true);
    lbTracks->setModel(lines_);
    TalignLayout::SetAlign(lbTracks, TAlign::alClient);

    obtnSearchMode = DrawnButton(pnlTop, "obtnSearchMode", "by Title", 64);
    TalignLayout::SetAlign(obtnSearchMode, TAlign::alLeft);
    obtnCancel = DrawnButton(pnlTop, "obtnCancel", "&Cancel", 64);
    obtnOK = DrawnButton(pnlTop, "obtnOK", "&OK", 56);
    TalignLayout::SetAlign(obtnCancel, TAlign::alRight);
    TalignLayout::SetAlign(obtnOK, TAlign::alRight);
    pnlEdit = new QWidget(pnlTop);
    pnlEdit->setObjectName("pnlEdit");
    TalignLayout::SetAlign(pnlEdit, TAlign::alClient);
    edSongSearch = new QLineEdit(pnlEdit);
    edSongSearch->setObjectName("edSongSearch");
    TalignLayout::SetAlign(edSongSearch, TAlign::alClient);

    obtnSearchMode->OnClick = [this](QObject*) { obtnSearchModeClick(); };
    obtnOK->OnClick = [this](QObject*) { obtnOKClick(); };
    obtnCancel->OnClick = [this](QObject*) { obtnCancelClick(); };
    // A zero interval with single shot means textChanged only restarts the timer; five keys
    // handled in one pass of events give a single search. The search runs inside Guarded, the
    // exception boundary.
    searchDue_ = new QTimer(this);
    searchDue_->setSingleShot(true);
    searchDue_->setInterval(0);
    connect(searchDue_, &QTimer::timeout, this, [this] { Guarded([this] { edSongSearchChange(); }); });
    connect(edSongSearch, &QLineEdit::textChanged, searchDue_, qOverload<>(&QTimer::start));
    // Double-clicking accepts the dialog with the line that is current.
    connect(lbTracks, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    // The lines read out follow the list; none is kept once the library lets its index go.
    connect(lines_, &QAbstractItemModel::modelReset, this, [this] {
        results_.Clear();
        resultsStale_ = true;
    });
    resize(kPlainWidth, kPlainHeight);
}

TfrmSongSearch::~TfrmSongSearch() = default;

TaudioTag* TfrmSongSearch::SelectedSong() const
{
    const QModelIndex current = lbTracks->currentIndex();
    // A current line that is not also selected counts as no selection.
    if (!current.isValid() || !lbTracks->selectionModel()->isSelected(current))
        return nullptr;
    return lines_->Song(current.row());
}

const TStringList<TaudioTag>& TfrmSongSearch::Results()
{
    FlushSearch();
    // Rebuilt only after a model reset; until then repeated calls return the same list without
    // walking the rows.
    if (resultsStale_) {
        // BeginUpdate and EndUpdate around the refill, with room reserved for every row.
        results_.BeginUpdate();
        results_.Clear();
        results_.Reserve(lines_->rowCount());
        for (int i = 0; i < lines_->rowCount(); ++i)
            results_.AddObject(lines_->Line(i), lines_->Song(i));
        results_.EndUpdate();
        resultsStale_ = false;
    }
    return results_;
}

QListView* TfrmSongSearch::TrackList()
{
    FlushSearch();
    return lbTracks;
}

bool TfrmSongSearch::SearchDue() const
{
    return searchDue_->isActive();
}

void TfrmSongSearch::FlushSearch()
{
    if (SearchDue())
        edSongSearchChange();
}

void TfrmSongSearch::done(int result)
{
    FlushSearch();
    TkeyboardableForm::done(result);
}

void TfrmSongSearch::SetKeyboardSize(int width, int height)
{
    TfrmKeyboard* keyboard = GetKeyboardForm();
    // The key height drives every size: at kh 40 the list and edit get 20 points and the keys 13.
    const int kh = keyboard->Keyboard()->KeyHeight();
    if (this->width() != width)
        resize(width, this->height());
    SetPointSize(lbTracks, kh / 2);
    SetPointSize(edSongSearch, kh / 2);
    SetPointSize(keyboard->Keyboard(), kh / 3);
    // Set after the fonts so ItemHeight measures the new font: the top row of kh, eight lines, the
    // list's frame above and below, and the keyboard's height.
    resize(this->width(), kh + kShownLines * ItemHeight() + 2 * lbTracks->frameWidth() + height);
    pnlTop->resize(pnlTop->width(), kh);
    keyboard->resize(keyboard->width(), height);
    Relayout();
}

void TfrmSongSearch::ShowKeyboard(bool on)
{
    if (on) {
        if (KeyboardDocked())
            return; // its height is in the form's already
        const TfrmKeyboard* keyboard = GetKeyboardForm();
        // Takes the keyboard's width and grows by its height, so the keyboard fits below the
        // search body.
        resize(keyboard->width(), keyboard->height() + height());
        DockKeyboard();
        Relayout();
        return;
    }
    UndockKeyboard();
    // Undocking puts back the form's font, the plain top row and the plain size.
    edSongSearch->setFont(font());
    lbTracks->setFont(font());
    obtnOK->setFont(lbTracks->font());
    obtnCancel->setFont(lbTracks->font());
    pnlTop->resize(pnlTop->width(), kPlainTopHeight);
    resize(kPlainWidth, kPlainHeight);
    Relayout();
}

QWidget* TfrmSongSearch::GetKeyboardPanel()
{
    return pnlBody;
}

void TfrmSongSearch::SendKey(std::uint16_t code, bool shift)
{
    edSongSearch->setFocus();
    // Code 0 empties the edit; every other code is posted to the edit as a virtual key with the
    // shift state.
    if (code == 0) {
        edSongSearch->clear();
        return;
    }
    PostVirtualKey(code, shift, edSongSearch);
}

void TfrmSongSearch::edSongSearchChange()
{
    // Stopped first, so a direct call also cancels a search already due.
    searchDue_->stop();
    const std::string text = platform::FromQString(edSongSearch->text());
    const TcustomJukeboxList* library = host_ != nullptr ? host_->SearchLibrary() : nullptr;
    // Without a text nothing is found, and the index is not made for it.
    const TsongSearchIndex* index = library != nullptr && !text.empty() ? &library->SongSearch() : nullptr;
    // A null index, given when there is no host, no library or no text, is passed on to the model
    // as is.
    lines_->Search(index, SearchBy(searchMode_), text);
}

void TfrmSongSearch::PrepareLines() const
{
    // Made once per rebuild of the library, when the window opens or changes mode rather than at a key.
    if (const TcustomJukeboxList* library = host_ != nullptr ? host_->SearchLibrary() : nullptr)
        (void)library->SongSearch().Lines(SearchBy(searchMode_));
}

void TfrmSongSearch::obtnSearchModeClick()
{
    // Cycles smTitle, smArtist, smTitle.
    searchMode_ = searchMode_ + 1 > smArtist ? smTitle : searchMode_ + 1;
    obtnSearchMode->SetCaption(searchMode_ == smArtist ? "by Artist" : "by Title");
    // Clearing the edit raises textChanged and starts the timer; the direct search below runs at
    // once and stops it.
    edSongSearch->clear();
    edSongSearchChange();
    PrepareLines();
}

void TfrmSongSearch::obtnOKClick()
{
    accept();
}

void TfrmSongSearch::obtnCancelClick()
{
    reject();
}

void TfrmSongSearch::showEvent(QShowEvent* event)
{
    TkeyboardableForm::showEvent(event);
    // A show event from the window system, such as a restore, keeps the typed text; only a show by
    // the program clears the edit and prepares the lines.
    if (event->spontaneous())
        return;
    edSongSearch->clear();
    edSongSearch->setFocus();
    FormResize();
    Guarded([this] { PrepareLines(); });
}

void TfrmSongSearch::resizeEvent(QResizeEvent* event)
{
    TkeyboardableForm::resizeEvent(event);
    // Every resize centres the form again, including the resizes made for the keyboard.
    FormResize();
}

void TfrmSongSearch::FormResize()
{
    // Centred on the main window where it is, not at the screen's corner.
    CentreOnOwner(*this, host_ != nullptr ? host_->HostWindow() : nullptr);
}

int TfrmSongSearch::ItemHeight() const
{
    // Two pixels over the font height, as used for the eight lines of the keyboard layout.
    return QFontMetrics(lbTracks->font()).height() + 2;
}

const TaudioTag* SearchSong(TsongSearchHost* host, int keyboardWidth, int keyboardHeight, bool useKeyboard)
{
    if (host == nullptr)
        return nullptr;
    // On the stack: SelectedSong is read after exec returns, while the form still exists.
    TfrmSongSearch form;
    form.SetJukebox(host);
    form.SetUseKeyboard(useKeyboard);
    if (useKeyboard)
        form.SetKeyboardSize(keyboardWidth, keyboardHeight);
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    return form.SelectedSong();
}
