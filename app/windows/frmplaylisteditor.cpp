// The playlist editor's form: construction, the actions, the menus, the panels and pages, and the drag and
// drop binding of its list boxes.
#include "app/windows/frmplaylisteditor.h"

#include "app/qt/services/exceptionboundary.h"
#include "app/windows/playlisteditorhost.h"
#include "controls/dragpayload.h"
#include "controls/htmllistbox.h"
#include "controls/noscrolltreeview.h"
#include "controls/treesinkmodel.h"
#include "core/captions/librarytreecaption.h"
#include "core/captions/tagfonts.h"
#include "platform/qtstring.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace {

// Builds a text-only tool button that mirrors the action: setDefaultAction gives the button the
// action's text, tool tip and enabled state, and makes a click trigger the action. The parent owns
// the button.
QToolButton* ActionButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

// The order of construction matters. The actions come first, because the panel builders and the
// menus look them up by name. The top-level QVBoxLayout is made before BuildMenus, which reaches
// it through layout(). The drag binding comes last, once tvJukebox, lbSongs and lbPlaylist all
// exist.
TfrmPlaylistEditor::TfrmPlaylistEditor(TcustomlocalJukeboxList& library, QWidget* parent)
    : QDialog(parent), library_(&library), fonts_(std::make_unique<TtagFonts>())
{
    setObjectName("frmPlaylistEditor");
    setWindowTitle("Playlist Editor");
    resize(kWidth, kHeight);
    viewer_.SetDisplayMode(dmArtists | dmTitles | dmAlbums | dmCompilations | dmInvalid | dmGenres);

    // Action() returns nullptr for a name that is not registered yet, so every later lookup
    // depends on this call running first.
    BuildActions();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(BuildLeft());
    splitter_->addWidget(BuildRight());
    // The two halves start at kWidth / 2 each. Integer division drops one pixel for an odd width.
    splitter_->setSizes({kWidth / 2, kWidth / 2});
    // Each handler records one pane size when a splitter is dragged. QList::value(i, fallback)
    // keeps the old value if the splitter has fewer panes. Index 1 here is the right-hand panel.
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this] { rightPanelWidth_ = splitter_->sizes().value(1, rightPanelWidth_); });
    // Index 1 of the left splitter is the song panel under the tree.
    connect(leftSplitter_, &QSplitter::splitterMoved, this,
            [this] { trackListHeight_ = leftSplitter_->sizes().value(1, trackListHeight_); });
    // Index 0 of the right splitter is the tab widget above the playlist.
    connect(rightSplitter_, &QSplitter::splitterMoved, this,
            [this] { selectionHeight_ = rightSplitter_->sizes().value(0, selectionHeight_); });

    sbPlaylistEditor = new QStatusBar(this);
    sbPlaylistEditor->setObjectName("sbPlaylistEditor");
    // Four status panels. The first gets stretch 2 and the others stretch 1, so the list name
    // takes twice the share of each other panel.
    const char* const initial[4] = {"List :", "Count :", "Duration :", "Artists :"};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(initial[i], sbPlaylistEditor);
        sbPlaylistEditor->addWidget(panels_[i], i == 0 ? 2 : 1);
    }

    // It must be a QVBoxLayout set on the dialog itself, because BuildMenus static_casts layout()
    // to that type to attach the menu bar.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    layout->addWidget(splitter_, 1);
    layout->addWidget(sbPlaylistEditor);
    BindDragAndDrop();

    // This only makes Sort by Artist the default action of tbtnSort; SetSortAction does not sort
    // anything.
    SetSortAction(Action("actnSortByArtist"));
    // QTabWidget emits currentChanged only when the index actually differs. So PageChanged runs
    // here only if kCollectionPage is not the first tab, which addTab already made current.
    pcPlaylists->setCurrentIndex(kCollectionPage);
    rules_.SetPathsAllowed(false);
    FillPlaylistLines(nullptr);
}

TfrmPlaylistEditor::~TfrmPlaylistEditor()
{
    // The views go before the model's nodes: nothing asks for a caption on the way out.
    model_->SetCaptionFunction(nullptr);
    // The icon function is cleared too, since its lambda also queries the model through
    // m.Kind(node).
    model_->SetImageFunction(nullptr);
}

// Registers a named action owned by the dialog. The hint serves as both the tool tip and the
// status tip. Triggering runs the given member command inside Guarded. A second registration under
// the same name replaces the map entry, so Action() would then return the newer action.
QAction* TfrmPlaylistEditor::MakeAction(const char* name, const char* caption, const char* hint,
                                        void (TfrmPlaylistEditor::*run)())
{
    auto* action = new QAction(platform::ToQString(caption), this);
    action->setObjectName(name);
    action->setToolTip(platform::ToQString(hint));
    action->setStatusTip(platform::ToQString(hint));
    connect(action, &QAction::triggered, this, [this, run] { Guarded([&] { (this->*run)(); }); });
    actions_[name] = action;
    return action;
}

// The name strings are the keys that menus, toolbars and page buttons look up later.
// actnPlaylistsDelete and actnPlaylistsRename are shared by the collection and stacker pages and
// menus; their commands act on whichever list is being edited.
void TfrmPlaylistEditor::BuildActions()
{
    using E = TfrmPlaylistEditor;
    MakeAction("actnMoveUp", "Move &Up", "Move the selected track up the playlist.", &E::MoveUp);
    MakeAction("actnMoveDown", "Move &Down", "Move the selected track down the playlist.", &E::MoveDown);
    MakeAction("actnClear", "&Clear", "Clear the playlist.", &E::ClearTracks);
    MakeAction("actnDelete", "&Delete", "Delete the selected tracks from the playlist.", &E::DeleteTracks);
    MakeAction("actnSave", "&Save to M3U File", "Save the playlist to an M3U file.", &E::SaveToM3U);
    MakeAction("actnLoad", "&Load from M3U File", "Load an M3U playlist.", &E::LoadFromM3UFile);
    MakeAction("actnClose", "&Close", "Close the playlist editor.", &E::CloseEditor);
    MakeAction("actnAddSelectedTracks", "Add &Selected Tracks", "Add selected tracks to the playlist.",
               &E::AddSelectedTracks);
    MakeAction("actnAddAllTracks", "Add &All Tracks", "Add all tracks to the playlist.", &E::AddAllTracks);
    MakeAction("actnAddToJukebox", "&Copy to Current Playlist", "Copy the playlist to the Jukebox playlist.",
               &E::CopyToCurrentPlaylist);
    MakeAction("actnAddFromJukebox", "Copy from Current &Playlist",
               "Copy the current playlist from the Jukebox.", &E::CopyFromCurrentPlaylist);
    MakeAction("actnRandomize", "&Randomize", "Randomize the playlist order.", &E::Randomize);
    MakeAction("actnAddPlaylist", "&Add from M3U File", "Add (append) an M3Uplaylist to the current one.",
               &E::AddFromM3UFile);
    MakeAction("actnAddToStacker", "Add To &Stacker", "Add Playlist to the Stacker", &E::AddToStacker);
    MakeAction("actnPlaylistsNew", "&New", "Create a new Playlist in the Playlist Collection",
               &E::NewPlaylist);
    MakeAction("actnPlaylistsDelete", "&Delete", "Delete the selected playlist", &E::DeleteList);
    MakeAction("actnPlaylistsRename", "&Rename", "Rename the selected playlist", &E::RenameList);
    MakeAction("actnPlaylistsNewFromM3U", "New from &M3U", "Create a new playlist from an M3U file",
               &E::NewFromM3U);
    MakeAction("actnSortByArtist", "Sort by A&rtist", "Sort by Artist", &E::SortByArtist);
    MakeAction("actnSortByDuration", "Sort by &Duration", "Sort by Duration", &E::SortByDuration);
    MakeAction("actnSortByTitle", "Sort by T&itle", "Sort by Title", &E::SortByTitle);
    MakeAction("actnAddToplaylists", "Add to Playlist &Collection",
               "Add the current playlist to your playlists collection.", &E::AddToPlaylists);
    MakeAction("actnApplyFilters", "Apply &Filters", "Modify the playlist based on filters.",
               &E::ApplyFilters);
    MakeAction("actnStackerEmpty", "&Empty", "Empty the Stacker", &E::EmptyStacker);
}

// Returns nullptr for an unknown name. Some callers, such as the Move Up/Down enabler in
// BuildRight, dereference the result directly, so the names they use must be registered in
// BuildActions.
QAction* TfrmPlaylistEditor::Action(const std::string& name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

// Builds the menu bar from lists of action names, where "-" marks a separator. The same QAction
// objects also sit on toolbars and page buttons, so enabling or disabling one shows everywhere it
// appears.
void TfrmPlaylistEditor::BuildMenus()
{
    auto* bar = new QMenuBar(this);
    const auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // Only the first character is checked, so any name beginning with '-' becomes a
            // separator.
            if (*name == '-')
                menu->addSeparator();
            else
                menu->addAction(Action(name));
        }
    };
    add(bar->addMenu("&File"), {"actnLoad", "actnAddPlaylist", "actnSave", "-", "actnClose"});
    add(bar->addMenu("&Tracks"),
        {"actnAddSelectedTracks", "actnAddAllTracks", "-", "actnMoveUp", "actnMoveDown", "actnDelete",
         "actnClear", "-", "actnSortByArtist", "actnSortByTitle", "actnSortByDuration", "actnRandomize"});
    add(bar->addMenu("Selected &Playlist"),
        {"actnAddToJukebox", "actnAddFromJukebox", "actnAddToStacker", "actnAddToplaylists"});
    collectionMenu_ = bar->addMenu("Playlist &Collection");
    add(collectionMenu_,
        {"actnPlaylistsNew", "actnPlaylistsNewFromM3U", "actnPlaylistsRename", "actnPlaylistsDelete"});
    stackerMenu_ = bar->addMenu("&Stacker");
    // The Stacker menu reuses the Rename and Delete actions from the collection menu rather than
    // having its own.
    add(stackerMenu_, {"actnPlaylistsRename", "actnPlaylistsDelete"});
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

// Builds the left side: the library tree on top, and below it the song list with its two add
// buttons. The model gets its caption and icon functions before the view is attached, so the first
// paint already uses them.
QWidget* TfrmPlaylistEditor::BuildLeft()
{
    leftSplitter_ = new QSplitter(Qt::Vertical);
    model_ = new TtreeSinkModel(this);
    // The lambda captures a raw pointer, which stays valid only while fonts_ owns the TtagFonts
    // object.
    const TtagFonts* fonts = fonts_.get();
    model_->SetCaptionFunction([fonts](const TtreeSinkModel& m, TtreeNode node) {
        // The caption gets the node's text, data and kind, whether it has a parent (false for
        // top-level nodes), and its child count.
        return LibraryTreeCaption(
            *fonts, {m.Text(node), m.Data(node), m.Kind(node), !m.Parent(node).IsNull(), m.ChildCount(node)});
    });
    QStyle* style = QApplication::style();
    // The array is indexed by the node kind's integer value, so its order must follow the kind
    // enumeration as the trailing notes record. Kinds must stay within 0..4.
    const std::array<QIcon, 5> icons = {
        style->standardIcon(QStyle::SP_DirClosedIcon),          // tnkNone
        style->standardIcon(QStyle::SP_FileDialogDetailedView), // tnkList
        style->standardIcon(QStyle::SP_DriveCDIcon),            // tnkAlbum
        style->standardIcon(QStyle::SP_DirIcon),                // tnkArtist
        style->standardIcon(QStyle::SP_DirLinkIcon),            // tnkGenre
    };
    model_->SetImageFunction([icons](const TtreeSinkModel& m, TtreeNode node, TtreeSinkModel::NodeState) {
        return TtreeSinkModel::NodeImage{icons[static_cast<std::size_t>(m.Kind(node))], false};
    });
    tvJukebox = new TnoScrollTreeView(leftSplitter_);
    tvJukebox->setObjectName("tvJukebox");
    tvJukebox->setHeaderHidden(true);
    tvJukebox->setModel(model_);
    tvJukebox->setSelectionMode(QAbstractItemView::SingleSelection);
    tvJukebox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tvJukebox->SetDottedBranches(true);
    // The selection model is fetched after setModel, because setModel gives the view a new
    // selection model. Connecting to the one from before would miss every change.
    connect(tvJukebox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { Guarded([&] { ShowNode(model_->NodeOf(current)); }); });

    auto* songPanel = new QWidget(leftSplitter_);
    lbSongs = new ThtmlListBox(songPanel);
    lbSongs->setObjectName("lbSongs");
    lbSongs->SetMultiSelect(true);
    // A double-click adds every selected song, not just the clicked one. It adds nothing if the
    // clicked row ends up unselected.
    connect(lbSongs, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Guarded([&] {
            if (lbSongs->Selected(index.row()))
                AddSelectedTracks();
        });
    });
    auto* side = new QVBoxLayout;
    side->setSpacing(1);
    side->setContentsMargins(0, 0, 0, 0);
    // The two buttons share the side panel's height.
    btnAddSelected = new QToolButton(songPanel);
    btnAddSelected->setObjectName("btnAddSelected");
    btnAddSelected->setText(">");
    btnAddSelected->setToolTip("Add selected tracks to the playlist.");
    btnAddAll = new QToolButton(songPanel);
    btnAddAll->setObjectName("btnAddAll");
    btnAddAll->setText(">>");
    btnAddAll->setToolTip("Add all tracks to the playlist.");
    // The fixed horizontal policy keeps the buttons narrow beside the list, while Expanding height
    // lets them fill the panel.
    for (QToolButton* button : {btnAddSelected, btnAddAll}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        side->addWidget(button, 1);
    }
    connect(btnAddSelected, &QToolButton::clicked, this,
            [this] { Guarded([this] { AddSelectedTracks(); }); });
    connect(btnAddAll, &QToolButton::clicked, this, [this] { Guarded([this] { AddAllTracks(); }); });
    auto* songLayout = new QHBoxLayout(songPanel);
    songLayout->setContentsMargins(0, 0, 0, 0);
    songLayout->addWidget(lbSongs, 1);
    songLayout->addLayout(side);
    leftSplitter_->addWidget(tvJukebox);
    leftSplitter_->addWidget(songPanel);
    // Three fifths for the tree and two fifths for the songs. For a height of 600, that is 360 and
    // 240.
    leftSplitter_->setSizes({kHeight * 3 / 5, kHeight * 2 / 5});
    return leftSplitter_;
}

// Builds the collection page: the saved-playlist list with its action buttons, a settings group
// whose check boxes edit the edited list's play flags, and the active-playlist combo box.
QWidget* TfrmPlaylistEditor::BuildCollectionPage()
{
    auto* page = new QWidget;
    lbPlaylists = new ThtmlListBox(page);
    lbPlaylists->setObjectName("lbPlaylists");
    connect(lbPlaylists, &QAbstractItemView::clicked, this,
            [this] { Guarded([this] { PlaylistsClicked(); }); });
    auto* buttons = new QVBoxLayout;
    for (const char* name :
         {"actnPlaylistsNew", "actnPlaylistsDelete", "actnPlaylistsRename", "actnPlaylistsNewFromM3U"})
        buttons->addWidget(ActionButton(Action(name), page));
    auto* settings = new QGroupBox("Settings", page);
    settings->setObjectName("gbSettings");
    cbRandom = new QCheckBox("Random", settings);
    cbRandom->setObjectName("cbRandom");
    cbLoop = new QCheckBox("Loop", settings);
    cbLoop->setObjectName("cbLoop");
    cbReset = new QCheckBox("Reset", settings);
    cbReset->setObjectName("cbReset");
    // Wires a check box to a setter on the edited list. Nothing is written when no list is edited,
    // or while settingBoxes_ is set. That flag lets the form load a list's flags into the boxes
    // without the toggled signals writing them straight back.
    const auto bindMode = [this](QCheckBox* box, void (TaudioTagList::*set)(bool)) {
        connect(box, &QCheckBox::toggled, this, [this, set](bool checked) {
            Guarded([&] {
                if (TaudioTagList* list = EditedList(); list && !settingBoxes_)
                    (list->*set)(checked);
            });
        });
    };
    bindMode(cbRandom, &TaudioTagList::SetRandom);
    bindMode(cbLoop, &TaudioTagList::SetLoop);
    bindMode(cbReset, &TaudioTagList::SetResetOnActivate);
    auto* clear = new QPushButton("Clear Playlist", settings);
    clear->setObjectName("btnClearPlaylist");
    // This clears the jukebox's own playlist through ClearInternalPlaylist, not the list being
    // edited.
    connect(clear, &QPushButton::clicked, this, [this] { Guarded([this] { ClearInternalPlaylist(); }); });
    auto* settingsLayout = new QVBoxLayout(settings);
    for (QWidget* widget : std::initializer_list<QWidget*>{cbRandom, cbLoop, cbReset, clear})
        settingsLayout->addWidget(widget);
    buttons->addWidget(settings);
    buttons->addStretch(1);

    cboPlaylists = new QComboBox(page);
    cboPlaylists->setObjectName("cboPlaylists");
    // QComboBox reports -1 here when it is emptied or left without a current item, so
    // ActivePlaylistChosen must accept -1.
    connect(cboPlaylists, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { ActivePlaylistChosen(index); }); });
    auto* active = new QHBoxLayout;
    active->addWidget(new QLabel("Active Playlist :", page));
    active->addWidget(cboPlaylists, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(lbPlaylists, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addLayout(active);
    return page;
}

// Builds the stacker page: the stacker list, the shared Delete and Rename buttons, three cartridge
// buttons that call the host, and Empty.
QWidget* TfrmPlaylistEditor::BuildStackerPage()
{
    auto* page = new QWidget;
    lbStacker = new ThtmlListBox(page);
    lbStacker->setObjectName("lbStacker");
    connect(lbStacker, &QAbstractItemView::clicked, this, [this] { Guarded([this] { StackerClicked(); }); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ActionButton(Action("actnPlaylistsDelete"), page));
    buttons->addWidget(ActionButton(Action("actnPlaylistsRename"), page));
    // Creates a push button that calls a TplaylistEditorHost member. It does nothing while host_
    // is null. An empty hint leaves the button without a tool tip.
    const auto cartridge = [this, page, buttons](const char* name, const char* caption, const char* hint,
                                                 std::function<void(TplaylistEditorHost&)> run) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(name);
        if (*hint)
            button->setToolTip(hint);
        // run is captured by value, so the std::function lives as long as the connection rather
        // than only during this build.
        connect(button, &QPushButton::clicked, this, [this, run] {
            Guarded([this, &run] {
                if (host_)
                    run(*host_);
            });
        });
        buttons->addWidget(button);
    };
    cartridge("btnStackerLoad", "Load", "Load a Cartridge File into the Stacker.",
              &TplaylistEditorHost::LoadCartridge);
    cartridge("btnStackerAdd", "Add", "", &TplaylistEditorHost::AddCartridge);
    cartridge("btnStackerSave", "Save", "", &TplaylistEditorHost::SaveCartridge);
    buttons->addWidget(ActionButton(Action("actnStackerEmpty"), page));
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(lbStacker, 1);
    layout->addLayout(buttons);
    return page;
}

// Builds the right side: the collection and stacker tabs on top, and under them the toolbar and
// the edited playlist.
QWidget* TfrmPlaylistEditor::BuildRight()
{
    rightSplitter_ = new QSplitter(Qt::Vertical);
    pcPlaylists = new QTabWidget(rightSplitter_);
    pcPlaylists->setObjectName("pcPlaylists");
    pcPlaylists->addTab(BuildCollectionPage(), "Playlist Collection");
    pcPlaylists->addTab(BuildStackerPage(), "Stacker");
    connect(pcPlaylists, &QTabWidget::currentChanged, this, [this] { Guarded([this] { PageChanged(); }); });

    auto* listPanel = new QWidget(rightSplitter_);
    auto* tools = new QToolBar(listPanel);
    tools->setObjectName("tbPlaylist");
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* name : {"actnMoveUp", "actnMoveDown", "actnDelete", "actnClear"})
        tools->addAction(Action(name));
    auto* sortMenu = new QMenu(this);
    for (const char* name : {"actnSortByArtist", "actnSortByTitle", "actnSortByDuration", "actnRandomize"})
        sortMenu->addAction(Action(name));
    // In MenuButtonPopup mode the button's main part repeats its default action, the last sort
    // picked through SetSortAction. The arrow opens the menu of all four orderings.
    tbtnSort = new QToolButton(tools);
    tbtnSort->setObjectName("tbtnSort");
    tbtnSort->setMenu(sortMenu);
    tbtnSort->setPopupMode(QToolButton::MenuButtonPopup);
    tools->addWidget(tbtnSort);
    tools->addAction(Action("actnApplyFilters"));
    tbtnAddPlaylistTo = new QToolButton(tools);
    tbtnAddPlaylistTo->setObjectName("tbtnAddPlaylistTo");
    tbtnAddPlaylistTo->setDefaultAction(Action("actnAddToStacker"));
    tools->addWidget(tbtnAddPlaylistTo);
    for (const char* name : {"actnLoad", "actnAddPlaylist", "actnSave"})
        tools->addAction(Action(name));

    lbPlaylist = new ThtmlListBox(listPanel);
    lbPlaylist->setObjectName("lbPlaylist");
    lbPlaylist->SetMultiSelect(true);
    // Events for lbPlaylist pass through this dialog's eventFilter before the list box handles
    // them.
    lbPlaylist->installEventFilter(this);
    // Move Up and Move Down take the highlighted line: off while the current line is not highlighted.
    const auto moveable = [this] {
        const int index = lbPlaylist->ItemIndex();
        const bool on = index >= 0 && lbPlaylist->Selected(index);
        for (const char* name : {"actnMoveUp", "actnMoveDown"})
            Action(name)->setEnabled(on);
    };
    // Any of these four signals can change whether the current row is highlighted. The direct call
    // below sets the right state before any of them fires.
    connect(lbPlaylist->selectionModel(), &QItemSelectionModel::selectionChanged, this, moveable);
    connect(lbPlaylist->selectionModel(), &QItemSelectionModel::currentChanged, this, moveable);
    connect(lbPlaylist->model(), &QAbstractItemModel::modelReset, this, moveable);
    connect(lbPlaylist->model(), &QAbstractItemModel::rowsRemoved, this, moveable);
    moveable();
    auto* layout = new QVBoxLayout(listPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(lbPlaylist, 1);
    rightSplitter_->addWidget(pcPlaylists);
    rightSplitter_->addWidget(listPanel);
    // Two fifths for the tabs and three fifths for the playlist, the reverse of the left side.
    rightSplitter_->setSizes({kHeight * 2 / 5, kHeight * 3 / 5});
    return rightSplitter_;
}

// Makes the tree, the song list and the playlist drag sources. The playlist accepts tree nodes of
// list, album, artist and genre kind, but not tnkNone.
void TfrmPlaylistEditor::BindDragAndDrop()
{
    tvJukebox->SetAutoDrag(true);
    lbSongs->SetAutoDrag(true);
    lbPlaylist->SetAutoDrag(true);
    TnodeKinds kinds = 0;
    for (TtreeNodeKind kind : {tnkList, tnkAlbum, tnkArtist, tnkGenre})
        kinds = With(kinds, kind);
    lbPlaylist->SetDropNodeKinds(kinds);

    // The cursor shows a single drag for 0 or 1 selected songs, and a multi-drag from 2 up.
    lbSongs->OnStartDrag = [this](QObject*, TdragPayload& drag) {
        drag.SetCursor(lbSongs->SelCount() < 2 ? TdragCursor::Drag : TdragCursor::MultiDrag);
    };
    // Remembers the dragged row and its song at the start of the drag. Nothing is recorded if the
    // row is outside the edited list.
    lbPlaylist->OnStartDrag = [this](QObject*, TdragPayload&) {
        const TaudioTagList* list = EditedList();
        const int index = lbPlaylist->ItemIndex();
        if (list && index >= 0 && index < list->Count()) {
            dragIndex_ = index;
            draggedSong_ = list->GetItem(index);
        }
    };
    // The song is reselected by pointer, because the drop may have moved it to another row. The
    // state is reset outside Guarded, so the next drag always starts clean.
    lbPlaylist->OnEndDrag = [this](QObject*, QObject*, int, int) {
        Guarded([this] {
            if (draggedSong_)
                SelectSong(draggedSong_);
        });
        dragIndex_ = -1;
        draggedSong_ = nullptr;
    };
    // While a move is dragged within the playlist itself, the row under the cursor becomes the
    // only highlighted and current row. This shows where the dragged track will land.
    lbPlaylist->OnDragOver = [this](QObject*, const TdragPayload& source, int x, int y, TdragState state,
                                    bool& accept) {
        accept = PlaylistAccepts(source);
        if (accept && state == TdragState::Move && source.Source() == lbPlaylist) {
            const int row = lbPlaylist->ItemAtPos(QPoint(x, y), true);
            if (row >= 0) {
                lbPlaylist->clearSelection();
                lbPlaylist->SetItemIndex(row);
                lbPlaylist->SetSelected(row, true);
            }
        }
    };
    lbPlaylist->OnDragDrop = [this](QObject*, const TdragPayload& source, int x, int y) {
        Guarded([&] { PlaylistDrop(source, x, y); });
    };
}

// Valid indices are 0 to 3; for example, Panel(4) returns nullptr.
QLabel* TfrmPlaylistEditor::Panel(int index) const
{
    return index >= 0 && index < 4 ? panels_[index] : nullptr;
}
