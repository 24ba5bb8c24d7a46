/*
 * Tests the tag-reader plug-in folder dialog through a fixture whose folder access records each
 * folder it is given. The form shows the folder that access.Get returns. Apply and OK pass the
 * edited folder to access.Set, and a folder that does not exist is refused with a message box. The
 * last two tests swap in the shared TaggerLoader, and check the Browse button and the plug-in list
 * hook.
 */
#include "app/dialogs/frmconfigureplugins.h"
#include "core/plugins/taggerloader.h"
#include "platform/folders.h"
#include "platform/qtstring.h"
#include "support/fakedialogs.h"
#include "support/fakeprompts.h"
#include "support/tempdir.h"
#include "testpluginfolder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

struct ConfigurePlugins : ::testing::Test
{
    TempDir folder;
    // The form shows this path when it opens, so the first test expects the temporary folder's own
    // path in the edit box.
    std::string current = folder.Path();
    std::vector<std::string> applied;
    // The setter both logs each call in applied and moves current, so tests can check how many
    // times Set ran and which folder is now in use.
    TpluginsFolderAccess access{[this] { return current; },
                                [this](const std::string& value) {
                                    applied.push_back(value);
                                    current = value;
                                }};
    TtaggerLoader loader;
    TfakeDialogs dialogs;
    TfakePrompts prompts;
    // Declared after access and loader because members are built in declaration order, and the
    // form is constructed from both.
    TfrmConfigurePlugins form{access, loader};

    // Controls are found by object name; findChild returns null when no child has that name.
    QLineEdit* Edit() { return form.findChild<QLineEdit*>("edPluginsFolder"); }
    QPushButton* Button(const char* name) { return form.findChild<QPushButton*>(name); }
};

} // namespace

// Opening and cancelling without an edit never calls Set, and Apply starts disabled because
// nothing differs from the folder in use.
TEST_F(ConfigurePlugins, CancelChangesNothingAndApplyStaysOff)
{
    EXPECT_EQ(form.windowTitle(), "Tag Read Plugins Configuration");
    EXPECT_TRUE(Button("btnOK")->isDefault());
    form.show();
    EXPECT_EQ(platform::FromQString(Edit()->text()), folder.Path());
    EXPECT_FALSE(Button("btnApply")->isEnabled());
    Button("btnCancel")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(applied.empty());
}

// Apply calls Set at once and turns itself off again. The later Cancel cannot undo it, and a
// second OK calls Set again even with no edit, giving two equal entries.
TEST_F(ConfigurePlugins, ApplyAtOnceOkAgainAndCancelDoesNotUndo)
{
    TempDir other;
    form.show();
    Edit()->setText(platform::ToQString(other.Path()));
    EXPECT_TRUE(Button("btnApply")->isEnabled());
    Button("btnApply")->click();
    EXPECT_EQ(applied, std::vector<std::string>{other.Path()});
    EXPECT_FALSE(Button("btnApply")->isEnabled());
    Button("btnCancel")->click();
    EXPECT_EQ(current, other.Path());

    // Shown again: OK without a change applies the same folder once more.
    form.show();
    EXPECT_FALSE(Button("btnApply")->isEnabled());
    Button("btnOK")->click();
    EXPECT_EQ(applied, (std::vector<std::string>{other.Path(), other.Path()}));
    EXPECT_FALSE(form.isVisible());
}

// One plug-in is copied into a test folder so the shared loader counts 1. Appending "x" names a
// folder that does not exist, so Apply and OK both refuse it and the count stays at 1.
TEST_F(ConfigurePlugins, AFolderThatDoesNotExistIsRefusedAndTheReadersStay)
{
    TestPluginFolder plugins;
    plugins.AddFile(platform::ShippedFolder() + "TagPlugins/TAG_Pelmora.so", "TAG_Pelmora.so");
    TaggerLoader().SetSupportLevel(2);
    TaggerLoader().SetPluginFolder(plugins.Path());
    ASSERT_EQ(TaggerLoader().GetCount(), 1);
    // Rewired before the window is built, so this window reads and sets the shared loader's folder
    // instead of the fixture's recorder.
    access.Set = [](const std::string& value) { TaggerLoader().SetPluginFolder(value); };
    access.Get = [] { return TaggerLoader().PluginFolder(); };
    TfrmConfigurePlugins window(access, TaggerLoader());
    window.show();
    auto* edit = window.findChild<QLineEdit*>("edPluginsFolder");
    edit->setText(edit->text() + "x");
    window.findChild<QPushButton*>("btnApply")->click();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The folder \"" + plugins.Path() +
                                         "x\" does not exist. The tag reader plug-ins folder stays \"" +
                                         plugins.Path() + "\".");
    EXPECT_EQ(TaggerLoader().GetCount(), 1);
    EXPECT_TRUE(window.findChild<QPushButton*>("btnApply")->isEnabled());
    // OK stays open as well; an empty folder is refused the same way.
    window.findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(window.isVisible());
    edit->clear();
    EXPECT_FALSE(window.ApplyFolder());
    EXPECT_EQ(TaggerLoader().PluginFolder(), plugins.Path());
    EXPECT_EQ(TaggerLoader().GetCount(), 1);
    ReleaseTaggerLoader();
}

// current names a path that was never created. OK with the shown text unchanged closes without
// calling Set, so the missing folder stays in use.
TEST_F(ConfigurePlugins, OkClosesOverTheFolderInUseWhenItIsGoneAndKeepsIt)
{
    current = folder.File("unplugged");
    form.show();
    Button("btnOK")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(prompts.boxes.empty()) << "the start tells of a missing folder";
    EXPECT_EQ(current, folder.File("unplugged"));
}

// Each Browse click takes the next queued fake answer. The second click finds the queue empty and
// is treated as cancelled.
TEST_F(ConfigurePlugins, BrowseAndThePluginsList)
{
    form.show();
    TempDir chosen;
    dialogs.folderAnswers.push_back(chosen.Path());
    Button("btnBrowse")->click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].caption, "Plugins Folder");
    EXPECT_EQ(dialogs.asked[0].detail, "");
    EXPECT_EQ(platform::FromQString(Edit()->text()), chosen.Path());
    EXPECT_TRUE(Button("btnApply")->isEnabled());
    Button("btnBrowse")->click(); // cancelled: the text stays
    EXPECT_EQ(platform::FromQString(Edit()->text()), chosen.Path());

    TtaggerLoader* shownFor = nullptr;
    // The hook records which loader the plug-ins button passes. It is cleared right after the
    // click, since it is set through a static function.
    TtaggerLoader::SetPluginsDialogHook([&](TtaggerLoader& host) { shownFor = &host; });
    Button("btnConfigurePlugins")->click();
    TtaggerLoader::SetPluginsDialogHook(nullptr);
    EXPECT_EQ(shownFor, &loader);
}
