/*
 * Runs a fixed-size modal dialog that edits a TtagListRules. The dialog has four checkable groups
 * for artists, genres, a year span and paths, and each group has its own "Not Rule" box. ShowRules
 * copies the rules into the controls and hides the path group when the rules allow no paths; on
 * OK, StoreRules copies the controls back into the same rules object. List lines are escaped for
 * the HTML list box on the way in and unescaped on the way out. The Add buttons pick entries
 * through SelectItems from the genre list or from the library set by SetJukeboxList. Cancel stores
 * nothing.
 */
#include "app/dialogs/frmtaglistrules.h"

#include "app/dialogs/frmselectitem.h"
#include "app/qt/helpers/guiutils.h"
#include "app/qt/services/exceptionboundary.h"
#include "controls/htmllistbox.h"
#include "controls/htmllistitems.h"
#include "core/groupings/audiotagartist.h"
#include "core/groupings/taglistrules.h"
#include "core/jukebox/customjukeboxlist.h"
#include "core/util/genreslist.h"
#include "markup/taggedtext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Not auto-default, so Enter goes to OK, the only default button, and not to whichever button
    // has focus.
    button->setAutoDefault(false);
    return button;
}

QSpinBox* YearEdit(const char* name, QWidget* parent)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // The range is 0 to kLastRuleYear, edited without arrow buttons.
    edit->setRange(0, kLastRuleYear);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setValue(0);
    edit->setMinimumWidth(80);
    return edit;
}

int YearValue(std::uint32_t year)
{
    // Capped while still unsigned: casting a year of 4,000,000,000 straight to int would turn it
    // negative.
    return static_cast<int>(std::min(year, static_cast<std::uint32_t>(kLastRuleYear)));
}

// Runs a button's work inside the exception boundary.
template <typename F>
auto Handler(F work)
{
    return [work = std::move(work)] { Guarded(work); };
}

} // namespace

TfrmTagListRules::TfrmTagListRules(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmTagListRules");
    setWindowTitle("Rules");

    gbRules = new QGroupBox("Available Rules", this);
    gbRules->setObjectName("gbRules");
    // Built in this order under gbRules. The grid puts artists and genres side by side in row 0,
    // the year group across row 1 and paths across row 2.
    artists_ = MakeListRule("Artists", "Artists", &TfrmTagListRules::AddArtists);
    gbYear = MakeYearGroup();
    genres_ = MakeListRule("Genres", "Genres", &TfrmTagListRules::AddGenres);
    paths_ = MakeListRule("Paths", "Paths", &TfrmTagListRules::AddPaths);
    // A fixed height, so ShowRules knows exactly how much to take off when it hides this group.
    paths_.group->setFixedHeight(kPathsGroupHeight);

    // Only the list row stretches, so hiding the folder group takes away exactly its height.
    auto* grid = new QGridLayout(gbRules);
    grid->addWidget(artists_.group, 0, 0);
    grid->addWidget(genres_.group, 0, 1);
    grid->addWidget(gbYear, 1, 0, 1, 2);
    grid->addWidget(paths_.group, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);

    btnOK = new QPushButton("&OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = Button("btnCancel", "&Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbRules, 1);
    layout->addLayout(buttons);
    // Fixed at the full size with paths; ShowRules shrinks it when paths are not allowed.
    setFixedSize(kWidth, kHeight);

    connect(btnOK, &QPushButton::clicked, this, &TfrmTagListRules::accept);
    // Esc and the window's close box reach reject() as well: none of them stores anything.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmTagListRules::TlistRule TfrmTagListRules::MakeListRule(const char* name, const QString& caption,
                                                           void (TfrmTagListRules::*add)())
{
    TlistRule rule;
    rule.group = new QGroupBox(caption, gbRules);
    // Group and list names get the rule's name as a suffix, but the three buttons are named
    // btnAdd, btnDelete and btnClear in every group.
    rule.group->setObjectName(QString("gb") + name);
    rule.group->setCheckable(true);
    rule.list = new ThtmlListBox(rule.group);
    rule.list->setObjectName(QString("lb") + name);
    rule.add = Button("btnAdd", "Add", rule.group);
    rule.remove = Button("btnDelete", "Delete", rule.group);
    rule.clear = Button("btnClear", "Clear", rule.group);
    for (QPushButton* button : {rule.add, rule.remove, rule.clear})
        button->setFixedWidth(kListButtonWidth);
    rule.notRule = new QCheckBox("Not Rule", rule.group);
    rule.notRule->setObjectName(QString("cbNot") + name);

    auto* row = new QHBoxLayout;
    row->addWidget(rule.add);
    row->addWidget(rule.remove);
    row->addWidget(rule.clear);
    row->addStretch(1);
    row->addWidget(rule.notRule);
    auto* column = new QVBoxLayout(rule.group);
    column->addWidget(rule.list, 1);
    column->addLayout(row);

    QGroupBox* group = rule.group;
    ThtmlListBox* list = rule.list;
    connect(group, &QGroupBox::toggled, this, [this, group] { RuleSwitched(group); });
    // The Add work is a member-function pointer called on this dialog inside the exception
    // boundary; Delete and Clear work only on this rule's list.
    connect(rule.add, &QPushButton::clicked, this, Handler([this, add] { (this->*add)(); }));
    connect(rule.remove, &QPushButton::clicked, this, Handler([list] { DeleteCurrent(*list); }));
    connect(rule.clear, &QPushButton::clicked, this, Handler([list] { list->Items().Clear(); }));
    return rule;
}

QGroupBox* TfrmTagListRules::MakeYearGroup()
{
    auto* group = new QGroupBox("Year", gbRules);
    group->setObjectName("gbYear");
    group->setCheckable(true);
    auto* fromLabel = new QLabel("From :", group);
    ieFrom = YearEdit("ieFrom", group);
    auto* toLabel = new QLabel("To :", group);
    ieTo = YearEdit("ieTo", group);
    cbNotYear = new QCheckBox("Not Rule", group);
    cbNotYear->setObjectName("cbNotYear");

    auto* row = new QHBoxLayout(group);
    row->addWidget(fromLabel);
    row->addWidget(ieFrom);
    row->addSpacing(12);
    row->addWidget(toLabel);
    row->addWidget(ieTo);
    row->addStretch(1);
    row->addWidget(cbNotYear);
    connect(group, &QGroupBox::toggled, this, [this, group] { RuleSwitched(group); });
    return group;
}

void TfrmTagListRules::RuleSwitched(QGroupBox* group)
{
    EnableGroupBoxControls(this, group, group->isChecked());
}

void TfrmTagListRules::ShowRules(TtagListRules& rules)
{
    // Kept as a link: StoreRules writes into this same object on OK, so it must outlive the
    // dialog.
    rules_ = &rules;
    const bool paths = rules.PathsAllowed();
    paths_.group->setVisible(paths);
    const int spacing = static_cast<QGridLayout*>(gbRules->layout())->verticalSpacing();
    // Without paths, the height loses the group's fixed height plus the one grid spacing that
    // separated it from the year row.
    setFixedSize(kWidth, paths ? kHeight : kHeight - kPathsGroupHeight - spacing);

    genres_.group->setChecked(rules.UseGenres());
    ShowLines(*genres_.list, rules.Genres());
    genres_.notRule->setChecked(rules.NotGenres());
    artists_.group->setChecked(rules.UseArtists());
    ShowLines(*artists_.list, rules.Artists());
    artists_.notRule->setChecked(rules.NotArtist());
    paths_.group->setChecked(rules.UsePaths());
    ShowLines(*paths_.list, rules.Paths());
    paths_.notRule->setChecked(rules.NotPaths());
    gbYear->setChecked(rules.UseYear());
    // Stored years above kLastRuleYear show as kLastRuleYear and are stored back that way on OK.
    ieFrom->setValue(YearValue(rules.FromYear()));
    ieTo->setValue(YearValue(rules.ToYear()));
    cbNotYear->setChecked(rules.NotYear());

    // Setting a box that already reads so raises nothing: each group follows its switch here.
    for (QGroupBox* group : {artists_.group, gbYear, genres_.group, paths_.group})
        RuleSwitched(group);
}

void TfrmTagListRules::SetJukeboxList(TcustomJukeboxList* library)
{
    library_.Reset(library);
}

TcustomJukeboxList* TfrmTagListRules::JukeboxList() const
{
    return library_.Get();
}

void TfrmTagListRules::StoreRules()
{
    // Before ShowRules there is nothing to store into.
    if (!rules_)
        return;
    TtagListRules& rules = *rules_;
    rules.SetUseGenres(genres_.group->isChecked());
    // Each list is emptied first, because ListLines only appends.
    rules.Genres().Clear();
    ListLines(*genres_.list, rules.Genres());
    rules.SetNotGenres(genres_.notRule->isChecked());
    rules.SetUseArtists(artists_.group->isChecked());
    rules.Artists().Clear();
    ListLines(*artists_.list, rules.Artists());
    rules.SetNotArtist(artists_.notRule->isChecked());
    // The folder group may be hidden; it still holds what ShowRules put there.
    rules.SetUsePaths(paths_.group->isChecked());
    rules.Paths().Clear();
    ListLines(*paths_.list, rules.Paths());
    rules.SetNotPaths(paths_.notRule->isChecked());
    rules.SetUseYear(gbYear->isChecked());
    rules.SetNotYear(cbNotYear->isChecked());
    auto from = static_cast<std::uint32_t>(ieFrom->value());
    auto to = static_cast<std::uint32_t>(ieTo->value());
    // A reversed span is put in order: from 2010 to 1990 is stored as 1990 to 2010.
    if (to < from)
        std::swap(from, to);
    rules.SetFromYear(from);
    rules.SetToYear(to);
}

void TfrmTagListRules::accept()
{
    // The dialog closes only when StoreRules gets through the exception boundary; otherwise it
    // stays open on the entered values.
    if (Guarded([this] { StoreRules(); }))
        QDialog::accept();
}

void TfrmTagListRules::AddGenres()
{
    TStringList<const Tgenre> names;
    ::GenresList().GetNames(names);
    TStringList<const Tgenre> chosen;
    if (!SelectItems("Select Genres", "Select the Genres you require", names, chosen, this))
        return;
    for (const auto& item : chosen)
        AppendLine(*genres_.list, item.text);
}

void TfrmTagListRules::AddArtists()
{
    const TcustomJukeboxList* library = library_.Get();
    // Without a library, Add does nothing.
    if (!library)
        return;
    TStringList<TaudioTagArtist> index;
    library->Artists().GetIndexNames(index);
    TStringList<TaudioTagArtist> chosen;
    if (!SelectItems("Select Artists", "Select the Artists you require", index, chosen, this))
        return;
    // An alias line stands for its artist: the rule matches the artist's own name.
    for (const auto& item : chosen)
        if (item.object)
            AppendLine(*artists_.list, item.object->Name());
}

void TfrmTagListRules::AddPaths()
{
    const TcustomJukeboxList* library = library_.Get();
    if (!library)
        return;
    TStrings chosen;
    // Offers the library's media folders; each chosen folder text becomes a line.
    if (!SelectItems("Select Paths", "Select the Paths you require", library->MediaFolders(), chosen, this))
        return;
    for (const auto& item : chosen)
        AppendLine(*paths_.list, item.text);
}

void TfrmTagListRules::ListLines(const ThtmlListBox& list, TStrings& lines)
{
    const ThtmlListItems& items = list.Items();
    lines.BeginUpdate();
    for (int i = 0; i < items.Count(); ++i)
        lines.Add(UnescapeMarkup(items[i]));
    lines.EndUpdate();
}

void TfrmTagListRules::ShowLines(ThtmlListBox& list, const TStrings& lines)
{
    ThtmlListItems& items = list.Items();
    items.BeginUpdate();
    // Replaces the list's content, escaping each line so markup characters show as text.
    items.Clear();
    for (const auto& item : lines)
        items.Add(EscapeMarkup(item.text));
    items.EndUpdate();
}

void TfrmTagListRules::AppendLine(ThtmlListBox& list, const std::string& line)
{
    list.Items().Add(EscapeMarkup(line));
}

void TfrmTagListRules::DeleteCurrent(ThtmlListBox& list)
{
    const int current = list.ItemIndex();
    // With no current line, ItemIndex below 0, or an out-of-range one, nothing is deleted.
    if (current >= 0 && current < list.Count())
        list.Items().Delete(current);
}

bool EditTagListRules(TtagListRules& rules, TcustomJukeboxList* library, QWidget* parent)
{
    TfrmTagListRules editor(parent);
    editor.ShowRules(rules);
    editor.SetJukeboxList(library);
    // True only on OK, which is also the only case where the rules have been changed.
    return editor.exec() == QDialog::Accepted;
}
