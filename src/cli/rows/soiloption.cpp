// SPDX-License-Identifier: GPL-3.0-or-later
#include "soiloption.h"

#include "cli/commandline.h"
#include "cli/usageerror.h"

#include <QStringList>

namespace cli {

// Goes through the items one by one and refuses at the first that does not fit, so a result is
// returned only when all of them do.
Calibrations soilOption(const CommandLine &commandLine, const QList<std::uint8_t> &stations)
{
    Calibrations calibrations;
    if (!commandLine.isSet(QStringLiteral("soil")))
        return calibrations;
    for (const QString &item : commandLine.list(QStringLiteral("soil"))) {
        // Only the first equals sign parts station and path, so 2=a=b.json is station 2 with the
        // file a=b.json. An item without one, or starting with one, is a path as a whole.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        std::optional<int> station;
        if (equals > 0)
            station = wholeNumber(item.left(equals), QStringLiteral("--soil's station"), 1, 247);
        const QString path = equals > 0 ? item.sliced(equals + 1) : item;
        QString why;
        std::optional<soil::Calibration> calibration = soil::readCalibration(path, &why);
        if (!calibration)
            refuse(QStringLiteral("--soil: ") + why);
        // A file mapped to a station serves it, whichever station it was made for: a sensor
        // can be given another address.
        const auto at = std::uint8_t(station.value_or(calibration->station));
        // The two refusals differ in where the station came from: here from the command line,
        // below from the file itself.
        if (!stations.contains(at) && station)
            refuse(QStringLiteral("--soil maps %1 to station %2, which is not read here (see "
                                  "--station)")
                       .arg(path)
                       .arg(at));
        if (!stations.contains(at))
            refuse(QStringLiteral("--soil: %1 is for station %2, which is not read here; map it "
                                  "to one as in --soil 1=%1")
                       .arg(path)
                       .arg(at));
        // Two files can meet at one station by mapping, by the station they name, or by one of
        // each.
        if (calibrations.contains(at))
            refuse(QStringLiteral("--soil gives station %1 two calibration files").arg(at));
        calibrations.insert(at, *calibration);
    }
    return calibrations;
}

} // namespace cli
