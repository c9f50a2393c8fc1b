// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framemeaning.h"

#include <QByteArray>
#include <QObject>

namespace master {
class Master;
}

namespace cli {

// --verbose: every frame the master sends, every piece it hears and every byte it drops, on
// standard error as it goes, with the time and the bytes, and what a whole frame means: an RTU
// frame, or on a Modbus TCP line the frame after its header.
class Trace : public QObject
{
public:
    Trace(master::Master &master, bool modbusTcp, QObject *parent = nullptr);

private:
    // bytes as they came, and the whole they complete, if they do.
    void print(const char *what, const QByteArray &bytes, const QByteArray &whole);

    bool m_modbusTcp;
    FrameMeaning m_meaning;
    QByteArray m_heard; // since the last request
};

} // namespace cli
