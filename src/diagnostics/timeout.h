#pragma once

#include "modbus/request.h"

// How long a request waits for its reply before it counts as timed out: the request and its
// normal reply on the line at the baud rate (ten bits a character), the silence that ends a
// frame, and time for the sensor to answer.
int replyTimeOutMs(int baud, const RequestFrame &request);
