#pragma once

#include <QtGlobal>

class Exchange;
class Form;

// A one-register read at the start register in txtStartID plus offset, from the station and with
// the function code in the Modbus fields; its value goes to the field chosen by readTarget.
void readRegister(Exchange &exchange, const Form &form, int offset, qint16 readTarget);
