// SPDX-License-Identifier: GPL-3.0-or-later
#include "node.h"

#include <cerrno>
#include <sys/stat.h>

namespace files {

// Looks a path up with stat, which follows links, so a link whose target is gone counts as nothing
// there, and sorts the mode found into a regular file or a reason to refuse it.
std::optional<Node> nodeAt(const QByteArray &path, Failure *failure)
{
    struct stat status = {};
    if (::stat(path.constData(), &status) == 0)
        return Node{true, status.st_mode};
    if (errno == ENOENT)
        return Node{};
    *failure = {Failure::Kind::System, errno};
    return std::nullopt;
}

std::optional<Failure> notAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return Failure{Failure::Kind::Folder};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Failure{Failure::Kind::Device};
    return Failure{Failure::Kind::Pipe};
}

} // namespace files
