#include "shellexecute.h"

#include "desktopopen.h"
#include "qtstring.h"
#include "textcompare.h"
#include "winampipc.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Starts the program as a child that shares the caller's memory until it runs the program (posix_spawn
// clones with the memory shared and waits for the exec): a fork of a program holding a large library would
// copy its page tables on every start. A helper thread waits for the child, so none is left a zombie.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool ready = folder.empty() || ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The child starts as a program started from a shell would: every signal at its default and none
    // blocked, whatever this program ignores or blocks.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t all;
    sigset_t none;
    ::sigfillset(&all);
    ::sigemptyset(&none);
    ready = ready && ::posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
            ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    pid_t child = 0;
    ready = ready && ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ) == 0;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (!ready)
        return false;
    try {
        std::thread([child] {
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the finished child stays a zombie until the program ends.
    }
    return true;
}

std::string Unquoted(const std::string& text)
{
    std::string s = Trim(text);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

} // namespace

std::string MapProgramFile(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (SameText(std::string_view(fileName).substr(start), winamp::kExecutable))
        return fileName.substr(0, start) + winamp::kStandinExecutable;
    return fileName;
}

std::vector<std::string> SplitCommandLine(std::string_view parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false;
    bool started = false;
    std::size_t i = 0;
    while (i < parameters.size()) {
        const char c = parameters[i];
        if ((c == ' ' || c == '\t') && !inQuotes) {
            if (started)
                arguments.push_back(current);
            current.clear();
            started = false;
            ++i;
        } else if (c == '\\') {
            std::size_t count = 0;
            while (i + count < parameters.size() && parameters[i + count] == '\\')
                ++count;
            started = true;
            if (i + count < parameters.size() && parameters[i + count] == '"') {
                current.append(count / 2, '\\');
                i += count;
                if (count % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(count, '\\');
                i += count;
            }
        } else if (c == '"') {
            started = true;
            if (inQuotes && i + 1 < parameters.size() && parameters[i + 1] == '"') {
                current += '"';
                i += 2;
            } else {
                inQuotes = !inQuotes;
                ++i;
            }
        } else {
            current += c;
            started = true;
            ++i;
        }
    }
    if (started)
        arguments.push_back(current);
    return arguments;
}

bool ShellExecute(const std::string& file, const std::string& parameters, const std::string& workingFolder)
{
    const std::string name = Unquoted(file);
    if (name.empty())
        return false;
    const std::string folder = Unquoted(workingFolder);
    QString program = ToQString(MapProgramFile(name));
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    if (!program.isEmpty() && info.isFile() && info.isExecutable())
        return Spawn(FromQString(program), SplitCommandLine(parameters), folder);
    // A document: whatever the desktop opens it with; parameters mean nothing to it.
    if (!QFileInfo::exists(ToQString(name)))
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && QProcess::startDetached(opener, {ToQString(name)}, ToQString(folder));
}

bool ShellOpenDocument(const std::string& file)
{
    const std::string name = Unquoted(file);
    return !name.empty() && QFileInfo::exists(ToQString(name)) && OpenWithDesktop(name);
}

} // namespace platform
