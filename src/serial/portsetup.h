#pragma once

#include <QSerialPort>

namespace serial {

// Every line here carries 8 data bits, no parity and 1 stop bit, without flow control: the
// port is set so before it opens.
void setEightNoneOne(QSerialPort &port, int baud);

} // namespace serial
