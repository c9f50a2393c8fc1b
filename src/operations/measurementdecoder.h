// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

namespace operations {

class Form;

// Turns a measurement reply into the value fields: byte 2 is the byte count, then one register
// per two data bytes, placed from the start register in its field as it reads now.
void decodeMeasurement(QByteArrayView reply, Form &form);

} // namespace operations
