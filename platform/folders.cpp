/*
 * Finds the program's folders on Linux. Home comes from $HOME or the password database, the XDG
 * base folders from their variables with defaults under home, and the user folders from
 * user-dirs.dirs. ProgramFolder is where the user's data lives (ORVANE_HOME, else under the XDG
 * data folder), and ShippedFolder is where the program sits (ORVANE_BIN_DIR, else the executable's
 * folder via /proc/self/exe); each named folder function joins one of the two with a fixed name.
 * ForceDirectories creates a path level by level as 0700, and ProgramFolderProblem checks
 * ownership of the program folder and its subfolders and closes them to others' writing.
 */
#include "folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace platform {
namespace {

std::string Env(const char* name)
{
    // An unset variable and an empty one both give the empty string, so callers treat them alike.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithSlash(std::string path)
{
    // Adds a slash only when missing; an empty path becomes "/".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// An XDG base folder from its variable, which counts only when it holds an absolute path.
std::string XdgBase(const char* variable, const char* defaultUnderHome)
{
    std::string value = Env(variable);
    // A relative value is ignored in favour of the default; with no home the result is empty,
    // which callers take as no folder.
    if (!value.empty() && value[0] == '/')
        return value;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + defaultUnderHome;
}

// A user folder named in $XDG_CONFIG_HOME/user-dirs.dirs (lines like XDG_MUSIC_DIR="$HOME/Music"), else
// $HOME/fallback.
std::string UserDir(const std::string& key, const char* fallback)
{
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    const std::string config = XdgBase("XDG_CONFIG_HOME", ".config");
    // A missing or unreadable file ends the loop at once, and the fallback is used.
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        // Only lines that start, after blanks, with the key are considered; a longer key that
        // begins with this one fails the '=' check below.
        if (i == std::string::npos || line[i] == '#' || line.compare(i, key.size(), key) != 0)
            continue;
        i += key.size();
        if (i >= line.size() || line[i] != '=')
            continue;
        std::string value = line.substr(i + 1);
        // Trailing CR and blanks are cut, so a file with CRLF line ends still parses.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        std::string text;
        // A backslash takes the next character literally, except just before the closing quote,
        // where it is kept: the quoted a\"b gives a"b.
        for (std::size_t k = 1; k + 1 < value.size(); ++k) {
            if (value[k] == '\\' && k + 2 < value.size())
                ++k;
            text += value[k];
        }
        // $HOME is replaced only as a whole first component: "$HOME/Music" becomes home +
        // "/Music", while "$HOMEX" is not absolute and is skipped.
        if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/'))
            text = home + text.substr(5);
        else if (text.empty() || text[0] != '/')
            continue; // only absolute paths and $HOME-relative ones are allowed
        // Trailing slashes are cut, but a bare "/" stays.
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        found = text; // the last definition wins, as when the shell sources the file
    }
    // The fallback also applies when the file exists but has no usable line for the key.
    return found.empty() ? home + "/" + fallback : found;
}

std::string Joined(const std::string& folderWithSlash, const char* name)
{
    return folderWithSlash + name;
}

// One folder of the program folder: another user's is named; this user's is closed to others' writing.
std::string OwnFolderProblem(const std::string& folder)
{
    struct stat st
    {
    };
    // A folder linked elsewhere is judged where it leads. A missing one is made 0700 when it is needed.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    // The effective user is compared; another user's folder is reported and left unchanged.
    if (st.st_uid != ::geteuid())
        return "The folder " + folder + " belongs to another user.";
    constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
    // Clears only the group and others' write bits and keeps the rest (07777 keeps setuid, setgid
    // and sticky); a failing chmod is reported with the system's reason.
    if ((st.st_mode & kOthersWrite) != 0 && ::chmod(folder.c_str(), st.st_mode & 07777 & ~kOthersWrite) != 0)
        return "Others may write to the folder " + folder +
               ", which cannot be closed to them: " + std::strerror(errno);
    return {};
}

} // namespace

std::string HomeFolder()
{
    std::string home = Env("HOME");
    if (home.empty()) {
        // Used when $HOME is empty or unset: the password entry of the real user id, read into a
        // fixed 16 KiB buffer; any failure leaves home empty.
        std::vector<char> buffer(16384);
        passwd pw{};
        passwd* result = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && pw.pw_dir)
            home = pw.pw_dir;
    }
    // Trailing slashes are cut, but the root "/" stays.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::optional<std::string> SpecialFolder(int folderId)
{
    std::string path;
    // Only the listed ids have a folder here; any other id gives nothing.
    switch (folderId) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = UserDir("XDG_DESKTOP_DIR", "Desktop");
        break;
    case CSIDL_PERSONAL:
        path = UserDir("XDG_DOCUMENTS_DIR", "Documents");
        break;
    case CSIDL_MYMUSIC:
        path = UserDir("XDG_MUSIC_DIR", "Music");
        break;
    case CSIDL_MYVIDEO:
        path = UserDir("XDG_VIDEOS_DIR", "Videos");
        break;
    case CSIDL_MYPICTURES:
        path = UserDir("XDG_PICTURES_DIR", "Pictures");
        break;
    case CSIDL_TEMPLATES:
        path = UserDir("XDG_TEMPLATES_DIR", "Templates");
        break;
    case CSIDL_PROGRAMS:
        path = XdgBase("XDG_DATA_HOME", ".local/share");
        if (!path.empty())
            path += "/applications";
        break;
    case CSIDL_FONTS:
        path = XdgBase("XDG_DATA_HOME", ".local/share");
        if (!path.empty())
            path += "/fonts";
        break;
    case CSIDL_STARTUP:
        path = XdgBase("XDG_CONFIG_HOME", ".config");
        if (!path.empty())
            path += "/autostart";
        break;
    case CSIDL_APPDATA:
        path = XdgBase("XDG_CONFIG_HOME", ".config");
        break;
    case CSIDL_LOCAL_APPDATA:
        path = XdgBase("XDG_DATA_HOME", ".local/share");
        break;
    case CSIDL_COMMON_APPDATA: {
        // The first of $XDG_CONFIG_DIRS, by default /etc/xdg.
        const std::string dirs = Env("XDG_CONFIG_DIRS");
        const std::string first = dirs.substr(0, dirs.find(':'));
        // Only the first entry of the list counts, and only when it is absolute; otherwise
        // /etc/xdg.
        path = !first.empty() && first[0] == '/' ? first : "/etc/xdg";
        break;
    }
    case CSIDL_PROFILE:
        path = HomeFolder();
        break;
    default:
        return std::nullopt;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // An empty result (no home) gives nothing rather than a relative path.
    if (path.empty())
        return std::nullopt;
    return path;
}

std::string ProgramFolder()
{
    const std::string home = Env("ORVANE_HOME");
    if (!home.empty())
        return WithSlash(home);
    const std::string data = XdgBase("XDG_DATA_HOME", ".local/share");
    // An empty XDG data folder means no home could be found.
    if (data.empty())
        return ShippedFolder(); // no home at all: keep the data beside the program, as the original does
    return WithSlash(data + "/OrvaneJukebox");
}

std::string ShippedFolder()
{
    const std::string bin = Env("ORVANE_BIN_DIR");
    if (!bin.empty())
        return WithSlash(bin);
    std::error_code ec;
    // The link names the running executable, so its parent folder is where the program is
    // installed; failure falls back to the current folder "./".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return "./";
    return WithSlash(exe.parent_path().string());
}

std::string DataFolder()
{
    return Joined(ProgramFolder(), kDataFolderName);
}
std::string SettingsFolder()
{
    return Joined(ProgramFolder(), kSettingsFolderName);
}
std::string CartridgesFolder()
{
    return Joined(ProgramFolder(), kCartridgesFolderName);
}
std::string ReportsFolder()
{
    return Joined(ProgramFolder(), kReportsFolderName);
}
std::string PluginsFolder()
{
    return Joined(ProgramFolder(), kPluginsFolderName);
}
std::string DocsFolder()
{
    return Joined(ShippedFolder(), kDocsFolderName);
}
std::string TagPluginsFolder()
{
    return Joined(ShippedFolder(), kTagPluginsFolderName);
}
std::string SkinsFolder()
{
    return Joined(ProgramFolder(), kSkinsFolderName);
}
std::string ShippedSkinsFolder()
{
    return Joined(ShippedFolder(), kSkinsFolderName);
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::string made;
    // Each pass makes the prefix up to the next slash, and the last pass makes the whole path:
    // "a/b" makes "a", then "a/b". Failures of mkdir, such as an existing folder, are ignored, and
    // only the final is_directory check decides.
    for (std::size_t at = 0; at != std::string::npos;) {
        at = path.find('/', at + 1);
        made = path.substr(0, at);
        // The mode is set again after: a umask that takes the owner's bits would leave it unusable.
        if (::mkdir(made.c_str(), 0700) == 0)
            ::chmod(made.c_str(), 0700);
    }
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string ProgramFolderProblem(const std::string& programFolder)
{
    std::string problem = OwnFolderProblem(programFolder);
    const std::string folder = WithSlash(programFolder);
    // The program folder is checked first, then each subfolder; checking stops at the first
    // problem, and missing folders pass.
    for (const char* name : {kDataFolderName, kSettingsFolderName, kCartridgesFolderName, kReportsFolderName,
                             kPluginsFolderName, kSkinsFolderName})
        if (problem.empty())
            problem = OwnFolderProblem(folder + name);
    return problem;
}

} // namespace platform
