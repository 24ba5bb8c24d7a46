/*
 * Edits the folder that tag reader plug-ins are loaded from, through a fixed-size dialog with a
 * folder edit, a browse button, a button that opens the loader's own plug-ins dialog, and OK,
 * Cancel and Apply. Each time the program shows the dialog, showEvent loads the stored folder into
 * the edit with shown_ cleared, so only a later edit enables Apply. ApplyFolder checks that the
 * typed folder exists before storing it through folder_, and Ok closes the dialog only when
 * ApplyFolder succeeds. Button handlers run inside Guarded; ConfigurePluginsFolder opens the
 * dialog modally only when a folder access is present.
 */
#include "app/dialogs/frmconfigureplugins.h"

#include "app/qt/services/dialogservice.h"
#include "app/qt/services/exceptionboundary.h"
#include "core/plugins/taggerloader.h"
#include "core/util/promptservice.h"
#include "platform/filesystem.h"
#include "platform/qtstring.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Turning auto-default off keeps a focused button from taking Enter, so Enter reaches the dialog's
// default button instead.
QPushButton* MakeButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmConfigurePlugins::TfrmConfigurePlugins(TpluginsFolderAccess folder, TtaggerLoader& loader,
                                           QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      folder_(std::move(folder)), loader_(loader)
{
    setObjectName("frmConfigurePlugins");
    setWindowTitle("Tag Read Plugins Configuration");
    setSizeGripEnabled(false);

    gbFolder = new QGroupBox(this);
    gbFolder->setObjectName("gbFolder");
    lblPluginsFolder = new QLabel("Tag Reader Plugins Folder :", gbFolder);
    lblPluginsFolder->setObjectName("lblPluginsFolder");
    edPluginsFolder = new QLineEdit(gbFolder);
    edPluginsFolder->setObjectName("edPluginsFolder");
    edPluginsFolder->setMinimumWidth(280);
    lblPluginsFolder->setBuddy(edPluginsFolder);
    btnBrowse = MakeButton("btnBrowse", "...", gbFolder);
    btnBrowse->setFixedWidth(25);
    btnConfigurePlugins = MakeButton("btnConfigurePlugins", "Configure Tag Reader &Plugins", gbFolder);
    auto* group = new QGridLayout(gbFolder);
    group->addWidget(lblPluginsFolder, 0, 0, 1, 2);
    group->addWidget(edPluginsFolder, 1, 0);
    group->addWidget(btnBrowse, 1, 1);
    group->addWidget(btnConfigurePlugins, 2, 0, 1, 2, Qt::AlignLeft);

    btnOK = new QPushButton("&OK", this);
    btnOK->setObjectName("btnOK");
    // Enter presses OK, which applies the folder before it closes.
    btnOK->setDefault(true);
    btnCancel = MakeButton("btnCancel", "&Cancel", this);
    btnApply = MakeButton("btnApply", "&Apply", this);
    // Apply starts disabled; only an edit made after showEvent has filled the folder enables it
    // (see FolderChanged).
    btnApply->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnOK, btnCancel, btnApply})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbFolder);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(edPluginsFolder, &QLineEdit::textChanged, this, [this] { FolderChanged(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { BrowseFolder(); }); });
    connect(btnConfigurePlugins, &QPushButton::clicked, this,
            [this] { Guarded([this] { ConfigurePlugins(); }); });
    connect(btnApply, &QPushButton::clicked, this, [this] { Guarded([this] { ApplyFolder(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { Ok(); }); });
    // Escape reaches reject() too.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConfigurePlugins::showEvent(QShowEvent* event)
{
    // Only a show the program asks for, such as exec, reloads the folder; a spontaneous one from
    // the window system, such as restoring a minimized window, keeps what the user typed.
    if (!event->spontaneous()) {
        // Cleared around setText so that the textChanged it emits does not enable Apply; an unset
        // folder access shows an empty edit.
        shown_ = false;
        edPluginsFolder->setText(folder_ ? platform::ToQString(folder_.Get()) : QString());
        shown_ = true;
    }
    QDialog::showEvent(event);
}

void TfrmConfigurePlugins::FolderChanged()
{
    if (shown_)
        btnApply->setEnabled(true);
}

void TfrmConfigurePlugins::BrowseFolder()
{
    // A cancelled browse gives no value and changes nothing; a chosen folder goes into the edit,
    // and its textChanged enables Apply.
    if (const std::optional<std::string> chosen =
            TdialogService::Current().BrowseFolder(this, "Plugins Folder", std::string()))
        edPluginsFolder->setText(platform::ToQString(*chosen));
}

void TfrmConfigurePlugins::ConfigurePlugins()
{
    loader_.ShowPluginsDialog();
}

bool TfrmConfigurePlugins::ApplyFolder()
{
    // Returns true when the dialog may close: the folder was stored, or it is the one already in
    // use. It returns false after a warning, leaving the typed text so that the user can correct
    // it.
    const std::string folder = platform::FromQString(edPluginsFolder->text());
    if (!platform::DirectoryExists(folder)) {
        const std::string kept = folder_ ? folder_.Get() : std::string();
        // The folder in use gone (an unplugged disc): nothing to change, and the start has told of it.
        if (folder == kept) {
            btnApply->setEnabled(false);
            return true;
        }
        ShowMessageBox("The folder \"" + folder +
                           "\" does not exist. The tag reader plug-ins folder stays \"" + kept + "\".",
                       ApplicationTitle(), TmessageButtons::Ok, TmessageIcon::Warning);
        return false;
    }
    // Without a folder access nothing is stored, yet the call still counts as applied.
    if (folder_)
        folder_.Set(folder);
    btnApply->setEnabled(false);
    return true;
}

void TfrmConfigurePlugins::Ok()
{
    if (ApplyFolder())
        accept();
}

void ConfigurePluginsFolder(QWidget* owner, const TpluginsFolderAccess& folder)
{
    // With no folder access there is nothing to configure, so no dialog appears.
    if (!folder)
        return;
    // The constructor takes the access by value, so the dialog works on its own copy of it.
    TfrmConfigurePlugins dialog(folder, TaggerLoader(), owner);
    dialog.exec();
}
