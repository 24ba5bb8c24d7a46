#pragma once

#include "platform/filesystem.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

// Paths the file system refuses for the life of the object, through platform::SetAccessFault, also to root,
// whom modes do not stop: each closed path and everything below it cannot be looked at (a folder without
// rights), each locked file can be looked at but not read (a file without rights). The refusal is error.
class ClosedPaths
{
public:
    explicit ClosedPaths(std::vector<std::string> closed, std::vector<std::string> locked = {},
                         int error = EACCES)
    {
        platform::SetAccessFault([closed = std::move(closed), locked = std::move(locked),
                                  error](const std::string& path, platform::TAccess access) {
            for (const std::string& place : closed)
                if (path == place || (path.size() > place.size() &&
                                      path.compare(0, place.size(), place) == 0 && path[place.size()] == '/'))
                    return error;
            if (access == platform::TAccess::Read)
                for (const std::string& file : locked)
                    if (path == file)
                        return error;
            return 0;
        });
    }
    ~ClosedPaths() { platform::SetAccessFault(nullptr); }
    ClosedPaths(const ClosedPaths&) = delete;
    ClosedPaths& operator=(const ClosedPaths&) = delete;
};
