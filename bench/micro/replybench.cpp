// SPDX-License-Identifier: GPL-3.0-or-later
// A 7-register measurement reply: its text for the reply field and its decoding into the value
// fields.
#include "fieldstore.h"
#include "modbus/hextext.h"
#include "operations/measurementdecoder.h"
#include "scriptedsensor.h"

#include <benchmark/benchmark.h>

using namespace modbus;
using namespace operations;

namespace {

// Moisture, a temperature below zero, then five parameters; 19 bytes with the CRC.
const QByteArray &sevenRegisterReply()
{
    static const QByteArray reply = readReply(1, {4000, 65336, 10000, 0, 10000, 0, 10000});
    return reply;
}

void replyTextOf7Registers(benchmark::State &state)
{
    const QByteArray &reply = sevenRegisterReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(replyText(reply));
}
BENCHMARK(replyTextOf7Registers);

void decode7Registers(benchmark::State &state)
{
    const QByteArray &reply = sevenRegisterReply();
    FieldStore form;
    for (auto _ : state) {
        decodeMeasurement(reply, form);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(decode7Registers);

// What the receive handler does with the bytes: show them, then decode them.
void showAndDecode7Registers(benchmark::State &state)
{
    const QByteArray &reply = sevenRegisterReply();
    FieldStore form;
    for (auto _ : state) {
        form.setText(Field::Reply, replyText(reply));
        decodeMeasurement(reply, form);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(showAndDecode7Registers);

} // namespace
