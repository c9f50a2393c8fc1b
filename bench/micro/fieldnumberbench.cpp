// SPDX-License-Identifier: GPL-3.0-or-later
// The "field holds a number" rule and the two conversions to a request byte.
#include "fieldtext/fieldnumber.h"

#include <benchmark/benchmark.h>

using namespace fieldtext;

namespace {

void parseField(benchmark::State &state, const char *text)
{
    const QString field = QString::fromUtf8(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(fieldNumber(field));
}
// What the fields usually hold, a decimal with blanks, an exponent, and a refusal.
BENCHMARK_CAPTURE(parseField, digit, "2");
BENCHMARK_CAPTURE(parseField, decimal, " 138.5 ");
BENCHMARK_CAPTURE(parseField, exponent, "1.5e2");
BENCHMARK_CAPTURE(parseField, notANumber, "abc");

void floorByteOfField(benchmark::State &state)
{
    const QString field = QStringLiteral("7.9");
    for (auto _ : state)
        benchmark::DoNotOptimize(floorByte(field));
}
BENCHMARK(floorByteOfField);

void roundedByteOfField(benchmark::State &state)
{
    const QString field = QStringLiteral("3.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(roundedByte(field));
}
BENCHMARK(roundedByteOfField);

void conversionsOfNumber(benchmark::State &state)
{
    double v = 2.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(floorByte(v));
        benchmark::DoNotOptimize(roundedByte(v));
    }
}
BENCHMARK(conversionsOfNumber);

} // namespace
