// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <chrono>

namespace sim {

// Bytes that go onto the line together, after a pause.
struct Piece
{
    std::chrono::milliseconds pause{0};
    QByteArray bytes;
};

// A reply as the line carries it: usually one piece, several when it is sent in parts.
using Transmission = QList<Piece>;

} // namespace sim
