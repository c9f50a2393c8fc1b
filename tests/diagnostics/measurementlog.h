// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scriptedsensor.h"
#include "stationfixture.h"
#include "windowfixture.h"

// The reply the scripted sensor gives a measurement, and the log of the window or the station it
// goes to.

inline const QByteArray kMeasured = readReply(1, {3333, 2234}); // 33.33 %, 22.34 ℃

inline QByteArray withLastByteInverted(QByteArray bytes)
{
    bytes.back() = char(~bytes.back());
    return bytes;
}

inline const diagnostics::TrafficLog &logOf(const WindowFixture &f)
{
    return f.window->station().diagnostics().log();
}

inline const diagnostics::TrafficLog &logOf(StationFixture &f)
{
    return f.station.diagnostics().log();
}
