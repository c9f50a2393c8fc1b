// SPDX-License-Identifier: GPL-3.0-or-later
#include "operationbinding.h"

#include "station/station.h"

namespace app {

// Turns a button of the control table into one call on the station part that owns the operation.
// button.index is read only for ReadParameter and WriteParameter, where it picks the parameter, so
// the other actions may carry whatever index they like. There is no default branch: an Action
// without a case here would call nothing.
void runOperation(station::Station &station, Button button)
{
    switch (button.action) {
    case Action::MeasureOnce:
        return station.measurement().singleMeasurement();
    case Action::StartPolling:
        return station.measurement().startCyclic();
    case Action::StopPolling:
        return station.measurement().stopCyclic();
    case Action::SaveSettings:
        return;
    case Action::ChangeAddress:
        return station.deviceAddress().change();
    case Action::QueryAddress:
        return station.deviceAddress().query();
    case Action::ReadLowPoint:
        return station.calibration().readLowPoint();
    case Action::ReadHighPoint:
        return station.calibration().readHighPoint();
    case Action::Calibrate:
        return station.calibration().compute();
    case Action::ReadParameter:
        return station.parameters().read(button.index);
    case Action::WriteParameter:
        return station.parameters().write(button.index);
    }
}

} // namespace app
