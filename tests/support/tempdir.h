#pragma once

#include <string>
#include <sys/stat.h>

// A fresh folder under the system's temporary folder, removed with everything in it when destroyed.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path + "/" + name.
    std::string File(const std::string& name) const;
    // Writes bytes to Path()/name (creating folders on the way) and returns the full name.
    std::string Write(const std::string& name, const std::string& bytes) const;
    static std::string Read(const std::string& fileName);
    // The permission bits of the name itself (a link's own), or ~0 when there is nothing there.
    static mode_t Mode(const std::string& name);

private:
    std::string path_;
};

// Sets the process's umask for a scope and puts the old one back.
class TScopedUmask
{
public:
    explicit TScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~TScopedUmask() { ::umask(old_); }
    TScopedUmask(const TScopedUmask&) = delete;
    TScopedUmask& operator=(const TScopedUmask&) = delete;

private:
    mode_t old_;
};
