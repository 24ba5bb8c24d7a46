/*
 * Edits the look of the jukebox in a two-tab dialog: one tab holds the button and panel colors and
 * the fonts of each tag font set, the other lists installed skins, loads one, and exports the
 * current skin under a name. SetJukeboxApp must run first: it builds one TtfRec per host font set,
 * sorted by name, and fills the colors and the skin list. Font edits change each record's Working
 * set and raise fontsModified_; color-panel edits raise colorsModified_; either enables Apply.
 * ApplyChanges pushes both, either from Apply or from ShowSkinsDialog after OK, while loading a
 * skin drops whatever is still pending. A tab's index is also its record's index.
 */
#include "app/dialogs/frmjukeboxskin.h"

#include "app/dialogs/multilinetabbar.h"
#include "app/dialogs/skinshost.h"
#include "app/dialogs/tfrec.h"
#include "app/qt/services/dialogservice.h"
#include "app/qt/services/exceptionboundary.h"
#include "app/skins/skinfolder.h"
#include "controls/colorpanel.h"
#include "controls/qtfont.h"
#include "core/util/promptservice.h"
#include "platform/qtstring.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Client size in pixels for setFixedSize; the dialog cannot be resized.
constexpr int kClientWidth = 441;
constexpr int kClientHeight = 373;

// The order the font list shows a set's fonts in.
constexpr std::array<TtagFonts::FontKind, TtagFonts::kFontCount> kListOrder = {
    TtagFonts::fkArtist, TtagFonts::fkAlbum,    TtagFonts::fkTitle,
    TtagFonts::fkIndex,  TtagFonts::fkDuration, TtagFonts::fkCharacter,
};

// Compares byte by byte after tolower, so "abc" sorts before "ABD" and "Rock" ties with "rock".
// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

QLabel* Label(const char* name, const char* caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TfrmJukeboxSkin::TfrmJukeboxSkin(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmJukeboxSkin");
    setWindowTitle("Skins");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    pcSkins = new QTabWidget(this);
    pcSkins->setObjectName("pcSkins");
    pcSkins->addTab(BuildColorsPage(), "Colors && Fonts");
    pcSkins->addTab(BuildSkinsPage(), "Skins");

    btnOK = Button("btnOK", "&OK", this);
    btnCancel = Button("btnCancel", "&Cancel", this);
    btnApply = Button("btnApply", "&Apply", this);
    btnApply->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pcSkins, 1);
    layout->addLayout(buttons);

    // Esc rejects through QDialog itself: Cancel is the dialog's reject.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply pushes pending edits without closing; the edits accepted with OK are pushed by
    // ShowSkinsDialog once exec returns.
    connect(btnApply, &QPushButton::clicked, this, [this] { Guarded([this] { ApplyChanges(); }); });
    connect(btnFont, &QPushButton::clicked, this, [this] { Guarded([this] { btnFontClick(); }); });
    connect(btnFontColor, &QPushButton::clicked, this, [this] { Guarded([this] { btnFontColorClick(); }); });
    connect(btnTagBackground, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnTagBackgroundClick(); }); });
    connect(btnMakeAllSame, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnMakeAllSameClick(); }); });
    connect(btnMatchFonts, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnMatchFontsClick(); }); });
    connect(btnLoadSkin, &QPushButton::clicked, this, [this] { Guarded([this] { btnLoadSkinClick(); }); });
    connect(btnExportSkin, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnExportSkinClick(); }); });
    // Changing the tab refills the font list from the set at that index in records_.
    connect(tcTagFonts, &QTabBar::currentChanged, this, [this] { Guarded([this] { ShowTagFontsSet(); }); });
    connect(lbTagFonts, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { ShowSample(); }); });
    connect(lbSkins, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { lbSkinsClick(); }); });
    // Records are still empty here, so this leaves no tabs and puts the font controls in their
    // empty state; SetJukeboxApp builds the tabs again once records exist.
    BuildTagFontsTabs();
}

TfrmJukeboxSkin::~TfrmJukeboxSkin() = default;

QPushButton* TfrmJukeboxSkin::Button(const char* name, const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The filter lets eventFilter turn a left click on the button or panel color panel into a color
// choice; pnlTagFonts is created directly, not through this helper, and takes no clicks.
TcolorPanel* TfrmJukeboxSkin::ColorPanel(const char* name, const char* caption, QWidget* parent)
{
    auto* panel = new TcolorPanel(parent);
    panel->setObjectName(name);
    panel->SetCaption(caption);
    panel->SetBevelOuter(TPanelBevel::bvLowered);
    panel->setMinimumSize(90, 22);
    panel->setCursor(Qt::PointingHandCursor);
    panel->installEventFilter(this);
    return panel;
}

QWidget* TfrmJukeboxSkin::BuildColorsPage()
{
    auto* page = new QWidget;
    page->setObjectName("tsColorsFonts");

    auto* gbObjectColors = new QGroupBox("Object Colors", page);
    gbObjectColors->setObjectName("gbObjectColors");
    pnlButtonColor = ColorPanel("pnlButtonColor", "Button Color", gbObjectColors);
    pnlPanelColor = ColorPanel("pnlPanelColor", "Panel Color", gbObjectColors);
    auto* colors = new QHBoxLayout(gbObjectColors);
    colors->setContentsMargins(6, 4, 6, 6);
    colors->addWidget(Label("lblButtonColor", "Button Color :", gbObjectColors));
    colors->addWidget(pnlButtonColor, 1);
    colors->addSpacing(12);
    colors->addWidget(Label("lblPanelColor", "Panel Color :", gbObjectColors));
    colors->addWidget(pnlPanelColor, 1);

    auto* gbFonts = new QGroupBox("Fonts", page);
    gbFonts->setObjectName("gbFonts");
    // More sets than one row of the fixed width holds: the tabs take as many rows as they need.
    tcTagFonts = new TmultiLineTabBar(gbFonts);
    tcTagFonts->setObjectName("tcTagFonts");
    pnlTagFonts = new TcolorPanel(gbFonts);
    pnlTagFonts->setObjectName("pnlTagFonts");
    pnlTagFonts->SetBevelOuter(TPanelBevel::bvLowered);
    pnlTagFonts->setMinimumHeight(40);
    lblTagFontSample = Label("lblTagFontSample", "Sample", pnlTagFonts);
    lblTagFontSample->setAlignment(Qt::AlignCenter);
    auto* sample = new QVBoxLayout(pnlTagFonts);
    sample->addWidget(lblTagFontSample);
    lbTagFonts = new QListWidget(gbFonts);
    lbTagFonts->setObjectName("lbTagFonts");
    // Extended selection lets Font and Font Color change several kinds at once, while the current
    // item supplies the starting value for the chooser.
    lbTagFonts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnFont = Button("btnFont", "&Font", gbFonts);
    btnTagBackground = Button("btnTagBackground", "Color", gbFonts);
    btnFontColor = Button("btnFontColor", "Font &Color", gbFonts);
    btnMakeAllSame = Button("btnMakeAllSame", "Make All Set of Fonts the same as these", gbFonts);
    btnMatchFonts = Button("btnMatchFonts", "Match All Font Names && Sizes for Current Set", gbFonts);

    auto* side = new QVBoxLayout;
    side->addWidget(Label("lblTagBackground", "Background Color :", gbFonts));
    side->addWidget(pnlTagFonts);
    auto* fontButtons = new QHBoxLayout;
    fontButtons->addWidget(btnFont);
    fontButtons->addWidget(btnFontColor);
    side->addLayout(fontButtons);
    side->addWidget(btnTagBackground);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(lbTagFonts, 1);
    body->addLayout(side, 1);
    auto* fonts = new QVBoxLayout(gbFonts);
    fonts->setContentsMargins(6, 4, 6, 6);
    fonts->setSpacing(4);
    fonts->addWidget(tcTagFonts);
    fonts->addLayout(body, 1);
    fonts->addWidget(btnMakeAllSame);
    fonts->addWidget(btnMatchFonts);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(gbObjectColors);
    layout->addWidget(gbFonts, 1);
    return page;
}

QWidget* TfrmJukeboxSkin::BuildSkinsPage()
{
    auto* page = new QWidget;
    page->setObjectName("tsSkins");
    auto* lblExportInfo = Label("lblExportInfo",
                                "This will export the current skin to a file that you specify.  It will also "
                                "create bitmaps for every skinnable part of the interface.",
                                page);
    lblExportInfo->setWordWrap(true);
    edExportName = new QLineEdit(page);
    edExportName->setObjectName("edExportName");
    btnExportSkin = Button("btnExportSkin", "Export Skin", page);
    auto* export_ = new QHBoxLayout;
    export_->addWidget(Label("lblExportTo", "Export To :", page));
    export_->addWidget(edExportName, 1);
    export_->addWidget(btnExportSkin);

    auto* gbAvailableSkins = new QGroupBox("Available Skins", page);
    gbAvailableSkins->setObjectName("gbAvailableSkins");
    lbSkins = new QListWidget(gbAvailableSkins);
    lbSkins->setObjectName("lbSkins");
    btnLoadSkin = Button("btnLoadSkin", "Load Skin", gbAvailableSkins);
    memoSkins = new QPlainTextEdit(gbAvailableSkins);
    memoSkins->setObjectName("memoSkins");
    memoSkins->setReadOnly(true);
    auto* lblNote =
        Label("lblNote",
              "* Note that you should always keep a backup copy of your skin file as any changes "
              "that you make to font styles, sizes & colors after loading this file, will be saved "
              "back into this file.",
              gbAvailableSkins);
    lblNote->setWordWrap(true);
    auto* list = new QVBoxLayout;
    list->addWidget(lbSkins, 1);
    list->addWidget(btnLoadSkin);
    auto* skins = new QGridLayout(gbAvailableSkins);
    skins->addLayout(list, 0, 0);
    skins->addWidget(memoSkins, 0, 1);
    skins->addWidget(lblNote, 1, 0, 1, 2);
    skins->setColumnStretch(0, 1);
    skins->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblExportInfo);
    layout->addLayout(export_);
    layout->addWidget(gbAvailableSkins, 1);
    return page;
}

// Fills the dialog from the host: records, both object colors and the skin list. A null host
// leaves those as they are, but the tabs are still rebuilt.
void TfrmJukeboxSkin::SetJukeboxApp(TskinsHost* host)
{
    host_ = host;
    if (host_) {
        MakeRecords();
        pnlButtonColor->SetColor(host_->SkinFolder().ButtonColor());
        pnlPanelColor->SetColor(host_->SkinFolder().PanelColor());
        RefreshSkinList();
    }
    BuildTagFontsTabs();
}

// Only non-null font sets get a record; edits go to each record's Working set until ApplyChanges
// calls Apply on it.
void TfrmJukeboxSkin::MakeRecords()
{
    records_.clear();
    for (TtagFonts* fonts : host_->SkinFontSets())
        if (fonts)
            records_.push_back(std::make_unique<TtfRec>(*fonts));
    // A stable sort on the live nice name, ignoring case, keeps the host's order among names that
    // differ only in case, e.g. "Main" and "main".
    std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
        return LessIgnoringCase(a->Live().NiceName(), b->Live().NiceName());
    });
}

// Records are applied only after a font edit, and the object colors only with a host; both flags
// are then cleared, so pressing Apply again with no new edit changes nothing.
void TfrmJukeboxSkin::ApplyChanges()
{
    if (fontsModified_)
        for (const auto& record : records_)
            record->Apply();
    if (colorsModified_ && host_)
        host_->SkinFolder().ApplySkinColors(pnlButtonColor->Color(), pnlPanelColor->Color());
    fontsModified_ = false;
    colorsModified_ = false;
}

void TfrmJukeboxSkin::BuildTagFontsTabs()
{
    // Without the blocker each removeTab and addTab could emit currentChanged and refill the list;
    // instead ShowTagFontsSet runs once at the end.
    const QSignalBlocker blocker(tcTagFonts);
    while (tcTagFonts->count() > 0)
        tcTagFonts->removeTab(tcTagFonts->count() - 1);
    // Tabs are added in records_ order, which is what lets CurrentSet use a tab index as a record
    // index.
    for (const auto& record : records_)
        tcTagFonts->addTab(platform::ToQString(record->Working().NiceName()));
    // An empty record list leaves no current tab (-1), so CurrentSet yields nullptr.
    tcTagFonts->setCurrentIndex(records_.empty() ? -1 : 0);
    // A hidden tab bar does not tell its layout that its height changed with its first tab.
    tcTagFonts->updateGeometry();
    ShowTagFontsSet();
}

// Gives the Working set under the current tab, or nullptr when no tab is current or the index lies
// past the records.
TtagFonts* TfrmJukeboxSkin::CurrentSet() const
{
    const int index = tcTagFonts->currentIndex();
    if (index < 0 || index >= RecordCount())
        return nullptr;
    return &records_[static_cast<std::size_t>(index)]->Working();
}

void TfrmJukeboxSkin::ShowTagFontsSet()
{
    const TtagFonts* set = CurrentSet();
    {
        // Blocked so that clear and addItem do not call ShowSample on a half-filled list; repaints
        // are held off until the list is filled.
        const QSignalBlocker blocker(lbTagFonts);
        lbTagFonts->setUpdatesEnabled(false);
        lbTagFonts->clear();
        // Reset to the button face first, so that with no set the panel keeps no stale color.
        pnlTagFonts->SetColor(clBtnFace);
        if (set)
            for (const TtagFonts::FontKind kind : kListOrder)
                if (!set->FontNiceName(kind).empty()) {
                    auto* item = new QListWidgetItem(platform::ToQString(set->FontNiceName(kind)));
                    item->setData(Qt::UserRole, static_cast<int>(kind));
                    lbTagFonts->addItem(item);
                }
        lbTagFonts->setUpdatesEnabled(true);
    }
    const bool hasColorName = set && !set->ColorNiceName().empty();
    btnTagBackground->setText(hasColorName ? platform::ToQString(set->ColorNiceName())
                                           : QStringLiteral("Background Color"));
    // The background button works only for a set that names its color; a set with an empty
    // ColorNiceName shows "Background Color" disabled.
    btnTagBackground->setEnabled(hasColorName);
    if (set)
        pnlTagFonts->SetColor(set->Color());
    // Runs after the blocker is gone, so selecting row 0 emits currentRowChanged; the direct
    // ShowSample below also covers an empty list, where no row changes.
    if (lbTagFonts->count() > 0)
        lbTagFonts->setCurrentRow(0);
    ShowSample();
}

// Writes kind only when it returns true, that is when there is both a current item and a current
// set.
bool TfrmJukeboxSkin::CurrentKind(TtagFonts::FontKind& kind) const
{
    const QListWidgetItem* item = lbTagFonts->currentItem();
    if (!item || !CurrentSet())
        return false;
    kind = static_cast<TtagFonts::FontKind>(item->data(Qt::UserRole).toInt());
    return true;
}

// Kinds of the selected rows, in list order; this need not include the current item.
std::vector<TtagFonts::FontKind> TfrmJukeboxSkin::SelectedKinds() const
{
    std::vector<TtagFonts::FontKind> kinds;
    for (int row = 0; row < lbTagFonts->count(); ++row)
        if (lbTagFonts->item(row)->isSelected())
            kinds.push_back(
                static_cast<TtagFonts::FontKind>(lbTagFonts->item(row)->data(Qt::UserRole).toInt()));
    return kinds;
}

// Shows the current kind's font on the sample label over the set's color; with no current kind the
// label keeps its last font.
void TfrmJukeboxSkin::ShowSample()
{
    TtagFonts::FontKind kind{};
    if (CurrentKind(kind))
        ApplyFontDesc(*lblTagFontSample, CurrentSet()->Font(kind));
    if (const TtagFonts* set = CurrentSet())
        pnlTagFonts->SetColor(set->Color());
}

void TfrmJukeboxSkin::FontsChanged()
{
    fontsModified_ = true;
    btnApply->setEnabled(true);
    ShowSample();
}

// Object colors are tracked apart from fonts because ApplyChanges writes them to the skin folder,
// not to the font records.
void TfrmJukeboxSkin::ColorsChanged()
{
    colorsModified_ = true;
    btnApply->setEnabled(true);
}

void TfrmJukeboxSkin::btnFontClick()
{
    TtagFonts::FontKind kind{};
    if (!CurrentKind(kind))
        return;
    // CurrentKind returned true, so a current set exists.
    TtagFonts& set = *CurrentSet();
    // The chooser starts from the current kind's font, and the result goes to every selected kind:
    // with Artist current and Artist and Album selected, both change.
    const std::optional<TFontDesc> chosen = TdialogService::Current().ChooseFont(this, set.Font(kind));
    if (!chosen)
        return;
    // BeginUpdate and EndUpdate bracket all the font changes to the set.
    set.BeginUpdate();
    for (const TtagFonts::FontKind selected : SelectedKinds())
        set.SetFont(selected, *chosen);
    set.EndUpdate();
    FontsChanged();
}

void TfrmJukeboxSkin::btnFontColorClick()
{
    TtagFonts::FontKind kind{};
    if (!CurrentKind(kind))
        return;
    TtagFonts& set = *CurrentSet();
    const std::optional<TColor> chosen = TdialogService::Current().ChooseColor(this, set.Font(kind).Color);
    if (!chosen)
        return;
    set.BeginUpdate();
    for (const TtagFonts::FontKind selected : SelectedKinds()) {
        // Only the color changes; each selected kind keeps its own name, size and style.
        TFontDesc font = set.Font(selected);
        font.Color = *chosen;
        set.SetFont(selected, font);
    }
    set.EndUpdate();
    FontsChanged();
}

void TfrmJukeboxSkin::btnTagBackgroundClick()
{
    TtagFonts* set = CurrentSet();
    if (!set)
        return;
    const std::optional<TColor> chosen = TdialogService::Current().ChooseColor(this, set->Color());
    if (!chosen)
        return;
    set->SetColor(*chosen);
    // The background color belongs to the font set, so it counts as a font edit and is applied
    // with the records.
    FontsChanged();
}

void TfrmJukeboxSkin::btnMakeAllSameClick()
{
    const TtagFonts* set = CurrentSet();
    if (!set)
        return;
    // Copies the current set's fonts into every other record's Working set; the current one is
    // skipped rather than copied onto itself.
    for (const auto& record : records_)
        if (&record->Working() != set)
            record->Working().AssignFonts(*set, false);
    FontsChanged();
}

void TfrmJukeboxSkin::btnMatchFontsClick()
{
    TtagFonts::FontKind kind{};
    if (!CurrentKind(kind))
        return;
    TtagFonts& set = *CurrentSet();
    const TFontDesc model = set.Font(kind);
    set.BeginUpdate();
    // Every listed kind, selected or not, takes the model's name, size and style but keeps its own
    // color; the model's own row is rewritten with its own values.
    for (int row = 0; row < lbTagFonts->count(); ++row) {
        const auto other =
            static_cast<TtagFonts::FontKind>(lbTagFonts->item(row)->data(Qt::UserRole).toInt());
        TFontDesc font = set.Font(other);
        font.Name = model.Name;
        font.Size = model.Size;
        font.Style = model.Style;
        set.SetFont(other, font);
    }
    set.EndUpdate();
    FontsChanged();
}

void TfrmJukeboxSkin::ColorPanelClick(TcolorPanel* panel)
{
    const std::optional<TColor> chosen = TdialogService::Current().ChooseColor(this, panel->Color());
    if (!chosen)
        return;
    panel->SetColor(*chosen);
    ColorsChanged();
}

bool TfrmJukeboxSkin::eventFilter(QObject* watched, QEvent* event)
{
    // Left-button releases on either object color panel open the chooser and are consumed; every
    // other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == pnlButtonColor || watched == pnlPanelColor)) {
        auto* panel = static_cast<TcolorPanel*>(watched);
        Guarded([this, panel] { ColorPanelClick(panel); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmJukeboxSkin::RefreshSkinList()
{
    if (!host_)
        return;
    // Blocked so that clearing and refilling do not run lbSkinsClick; the memo is cleared here
    // because no row is current after the refill.
    const QSignalBlocker blocker(lbSkins);
    lbSkins->clear();
    memoSkins->clear();
    // The installed skins are scanned again on each refresh, so a skin just exported appears.
    skins_.ScanInstalled();
    for (int i = 0; i < skins_.Count(); ++i)
        lbSkins->addItem(platform::ToQString(skins_.Item(i)->Title));
}

void TfrmJukeboxSkin::lbSkinsClick()
{
    memoSkins->clear();
    const TskinRec* skin = skins_.Item(lbSkins->currentRow());
    // When Item gives no record for the current row, the memo stays empty.
    if (!skin)
        return;
    // The creator line appears only when one is known; the description line always appears, even
    // when empty.
    if (!skin->Creator.empty())
        memoSkins->appendPlainText(platform::ToQString("Creator : " + skin->Creator));
    memoSkins->appendPlainText(platform::ToQString("Description : " + skin->Description));
}

void TfrmJukeboxSkin::btnLoadSkinClick()
{
    const TskinRec* skin = skins_.Item(lbSkins->currentRow());
    if (!host_ || !skin)
        return;
    host_->SkinFolder().LoadSkinFile(skin->FileName);
    // The loaded skin is the look under edit now: what was pending belonged to the previous one and must not
    // be written over the new one by OK or Apply.
    RevertToWindow();
}

void TfrmJukeboxSkin::RevertToWindow()
{
    // Runs only after btnLoadSkinClick has checked host_, which the color reads below use. The
    // current font row is kept across ShowTagFontsSet, which would otherwise move to row 0.
    for (const auto& record : records_)
        record->Revert();
    pnlButtonColor->SetColor(host_->SkinFolder().ButtonColor());
    pnlPanelColor->SetColor(host_->SkinFolder().PanelColor());
    fontsModified_ = false;
    colorsModified_ = false;
    const int row = lbTagFonts->currentRow();
    ShowTagFontsSet();
    if (row >= 0 && row < lbTagFonts->count())
        lbTagFonts->setCurrentRow(row);
}

void TfrmJukeboxSkin::btnExportSkinClick()
{
    const std::string name = platform::FromQString(edExportName->text());
    // An empty name, or a missing host, does nothing and shows no message.
    if (!host_ || name.empty())
        return;
    // A name that would leave the skins folder is refused before anything is written.
    if (!TskinFolder::IsPlainName(name)) {
        // For example "." gives the first reason, ".." the second, and "my/skin" the third.
        const std::string why = name == "."    ? "it stands for the Skins folder itself"
                                : name == ".." ? "it stands for the folder above the Skins folder"
                                               : "it holds \"\\\" or \"/\"";
        ShowMessageBox("\"" + name + "\" cannot be a skin's name: " + why + ". Give a plain folder name.",
                       "Export Skin", TmessageButtons::Ok, TmessageIcon::Error);
        return;
    }
    // Only a completed export refreshes the list; any other result leaves it as it was.
    if (host_->SkinFolder().ExportSkin(name) == TskinExportResult::Exported)
        RefreshSkinList();
}

void ShowSkinsDialog(TskinsHost* host)
{
    if (!host)
        return;
    // Parented to the host's window; the dialog lives only for the exec.
    TfrmJukeboxSkin dialog(host->HostWindow());
    dialog.SetJukeboxApp(host);
    // Only an accepted dialog applies its pending edits; Cancel or Esc drops them, though anything
    // already applied with Apply stays.
    if (dialog.exec() == QDialog::Accepted)
        dialog.ApplyChanges();
}
