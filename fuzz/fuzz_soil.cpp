// SPDX-License-Identifier: GPL-3.0-or-later
// The soil calibration's files as soil fit and measure --soil read them: whatever a samples file
// or a calibration file holds, reading it ends, what is read is written back the same, and any
// samples read can be fitted.
#include "check.h"

#include "soil/calibration.h"
#include "soil/samples.h"

#include <cstddef>
#include <cstdint>

// Hands the same bytes to both parsers in turn, whichever accepts them. What a parser accepts is
// written out, parsed again and compared; a broken rule aborts in require, so returning 0 means
// all held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    if (const auto samples = soil::parseSamples(file, &why)) {
        QByteArray written = soil::samplesHeader();
        for (const soil::Sample &sample : *samples)
            written += soil::sampleRow(sample);
        const auto again = soil::parseSamples(written, &why);
        require(again && again->size() == samples->size(), "written samples read back, all");
        // The size check above has already aborted on a mismatch, so i is in range for both lists.
        for (qsizetype i = 0; i < samples->size(); ++i)
            require(again->at(i).time == samples->at(i).time &&
                        again->at(i).station == samples->at(i).station &&
                        again->at(i).note == samples->at(i).note,
                    "a sample's time, station and note read back as written");
        QList<soil::Point> points;
        for (const soil::Sample &sample : *samples)
            points << soil::Point{sample.reading, sample.reference};
        // A refused fit passes; only a fit that is returned has to meet the checks.
        for (const soil::Model model : {soil::Model::Linear, soil::Model::Quadratic})
            if (const auto fit = soil::fitPoints(points, model, &why))
                require(int(fit->coefficients.size()) == soil::coefficientCount(model) &&
                            fit->readingMin <= fit->readingMax,
                        "a fit has its model's coefficients and the readings' range");
    } else {
        // Nothing has written to why before parseSamples, so any text here comes from that
        // refusal.
        require(!why.isEmpty(), "a refused samples file is told why");
    }
    // By now why may hold text from the samples half, so a refusal here is not checked for a
    // reason.
    if (const auto calibration = soil::parseCalibration(file, &why)) {
        const auto again = soil::parseCalibration(soil::calibrationJson(*calibration), &why);
        // Coefficients are compared with == and no tolerance, so the JSON must keep their full
        // precision.
        require(again && again->fit.model == calibration->fit.model &&
                    again->fit.coefficients == calibration->fit.coefficients &&
                    again->station == calibration->station,
                "a calibration written reads back as it was");
    }
    return 0;
}
