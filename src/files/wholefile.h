// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace files {

// Whether a file may be written at the path: a regular file or nothing stands there. A device,
// a FIFO or a folder is refused, so that a command finds out before it does its work.
std::optional<Failure> checkTarget(const QString &path);

// Puts content at the path in one step: into a new file beside it, each byte checked, on the
// disk, then renamed over the old one. On any failure the old file is as it was and the reason
// is answered; the target is refused as checkTarget refuses it. A link is followed, and a file
// replaced keeps its permissions.
std::optional<Failure> writeFile(const QString &path, QByteArrayView content);

// Removes what a writeFile of the path that a crash cut short left beside it. Only for a file
// that one program owns: another's writeFile of it under way would fail.
void removeLeftovers(const QString &path);

// A small file read whole: settings, a parameter file. Only a regular file is opened, never in a
// way that waits, so a FIFO or a device in its place is refused at once; a file of more than
// most bytes is refused too.
std::optional<QByteArray> readFile(const QString &path, qint64 most, Failure *failure);

} // namespace files
