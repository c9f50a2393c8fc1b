#pragma once

#include "framemeaning.h"

#include <QByteArray>
#include <QObject>

namespace master {
class Master;
}

namespace cli {

// --verbose: every frame the master sends, hears or drops, on standard error as it goes, with the
// time, its bytes and what it means.
class Trace : public QObject
{
public:
    explicit Trace(master::Master &master, QObject *parent = nullptr);

private:
    void print(const char *what, const QByteArray &bytes);

    FrameMeaning m_meaning;
};

} // namespace cli
