#pragma once

#include "servicereport.h"

class Form;
class SerialLine;
struct CommSettings;

// The report's facts from the window's fields, the line and the port settings, taken now.
ServiceFacts serviceFacts(const Form &form, const SerialLine &line, const CommSettings &settings);

// "/dev/ttyUSB0（usb-FTDI_…，FTDI FT232R，序列号 A1B2）": the device a port leads to, and the
// adapter behind it as far as the system tells.
QString deviceDescription(int port);
