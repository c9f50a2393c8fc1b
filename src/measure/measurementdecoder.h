#pragma once

#include <QByteArrayView>

class Form;

// Turns a measurement reply into txtValue(0..3): byte 2 is the byte count, then one register per
// two data bytes, placed from the start register in txtStartID as it reads now.
void decodeMeasurement(QByteArrayView reply, Form &form);
