// An M3U list as the playlist editor loads it, in a folder of songs named in every way a list names them.
// Whatever the list holds: each entry is counted once, every name is an internet address or full and
// lexically normal, a name that is not UTF-8 is one on disk, a list to be replaced keeps its songs when none
// loads (and says so), and the songs loaded export and load back the same.
#include "fuzz/fuzzcheck.h"

#include "core/plugins/taggerloader.h"
#include "core/songs/audiotaglist.h"
#include "core/util/orvanexutils.h"
#include "support/listtitles.h"
#include "support/tempdir.h"
#include "testpluginfolder.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// Songs read through the test plug-in (*.wav; names holding "bad" fail): plain, in a subfolder, under a
// Latin-1 and a UTF-8 name; beside them a file no plug-in reads, a folder and a FIFO.
class TsongFolder
{
public:
    TsongFolder()
    {
        TaggerLoader().SetSupportLevel(2);
        TaggerLoader().SetPluginFolder(plugins_.Path());
        for (const char* name : {"a.wav", "sub/b.wav", "caf\xE9.wav", "caf\xC3\xA9.wav", "bad.wav", "c.txt"})
            dir_.Write("lists/" + std::string(name), "data");
        std::filesystem::create_directory(dir_.File("lists/folder.wav"));
        ::mkfifo(dir_.File("lists/pipe.wav").c_str(), 0600);
    }
    std::string Folder() const { return dir_.File("lists"); }
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        return dir_.Write("lists/" + name, std::string(bytes));
    }

private:
    TestPluginFolder plugins_{"wav"};
    TempDir dir_;
};

bool IsUtf8(const std::string& text)
{
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

void CheckEntries(const TStrings& entries)
{
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string& entry = entries[i];
        FuzzCheck(!entry.empty(), "an entry is never empty");
        if (IsInternetAddress(entry))
            continue;
        FuzzCheck(entry.front() == '/' && std::filesystem::path(entry).lexically_normal().string() == entry,
                  "a file entry is full and lexically normal");
        FuzzCheck(IsUtf8(entry) || FileExistsNoError(entry), "a name that is not UTF-8 is the one on disk");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TsongFolder songs;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TStrings entries;
    ReadM3UEntries(text, songs.Folder(), entries);
    CheckEntries(entries);

    TaudioTagList list;
    list.SetOwnsObjects(true);
    list.AddFile(songs.Folder() + "/a.wav");
    const TfileListReport report = list.LoadFileList(songs.Write("in.m3u", text), false);
    FuzzCheck(report.read, "a list file is read");
    FuzzCheck(report.added + report.Skipped() == entries.Count(), "every entry is counted once");
    if (report.added == 0) {
        FuzzCheck(list.Count() == 1 && report.kept, "a list from which nothing loads is left as it was");
        FuzzCheck(!report.Describe("in.m3u").empty(), "a list left as it was is told");
        return 0;
    }
    FuzzCheck(list.Count() == report.added && !report.kept, "a list is replaced by the songs loaded");

    const std::string exported = songs.Folder() + "/out.m3u";
    list.ExportM3U(exported, false, false, true);
    TaudioTagList back;
    back.SetOwnsObjects(true);
    back.LoadFileList(exported, false);
    FuzzCheck(SongFiles(back) == SongFiles(list), "the songs loaded export and load back the same");
    return 0;
}
