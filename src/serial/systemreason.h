// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/failure.h"

#include "serial/port.h"
#include <QString>

namespace serial {

// Why the system refused a device or a file, in the window's Chinese. Qt and the C library give
// their reasons in English, or in the language of the user's locale; the reasons a serial line
// and a file meet are recognised whatever their language and put in Chinese. Any other keeps the
// system's own words, after what kind of failure it was.
QString systemReason(Port::SerialPortError error, const QString &systemText);
// The same for a file, where only the system's words are known.
QString systemReason(const QString &systemText);
// Why a file was not read or written: what stands in its place, or the system's words as above.
QString systemReason(const files::Failure &failure);

} // namespace serial
