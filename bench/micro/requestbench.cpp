// SPDX-License-Identifier: GPL-3.0-or-later
// Building a request: the frame with its CRC, and its text in both renderings.
#include "modbus/hextext.h"
#include "modbus/request.h"

#include <benchmark/benchmark.h>

using namespace modbus;

namespace {

// The single measurement with the window's initial fields: station 2, function 3, 2 registers.
const RequestHead kHead = {0x02, 0x03, 0x00, 0x00, 0x00, 0x02};

void sealFrame(benchmark::State &state)
{
    for (auto _ : state) {
        RequestHead head = kHead;
        benchmark::DoNotOptimize(head);
        benchmark::DoNotOptimize(sealedFrame(head));
    }
}
BENCHMARK(sealFrame);

void requestTextIn(benchmark::State &state, Rendering rendering)
{
    RequestFrame frame = sealedFrame(kHead);
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(requestText(frame, rendering));
    }
}
BENCHMARK_CAPTURE(requestTextIn, twoDigit, Rendering::TwoDigit);
BENCHMARK_CAPTURE(requestTextIn, short, Rendering::Short);

// What a send does from the six head bytes to the text shown in the request field.
void wholeRequest(benchmark::State &state)
{
    for (auto _ : state) {
        RequestHead head = kHead;
        benchmark::DoNotOptimize(head);
        benchmark::DoNotOptimize(requestText(sealedFrame(head), Rendering::TwoDigit));
    }
}
BENCHMARK(wholeRequest);

} // namespace
