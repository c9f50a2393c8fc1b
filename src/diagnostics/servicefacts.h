#pragma once

#include "servicereport.h"

class Form;
class SerialLine;
struct CommSettings;

// The report's facts from the window's fields, the line and the port settings, taken now.
ServiceFacts serviceFacts(const Form &form, const SerialLine &line, const CommSettings &settings);
