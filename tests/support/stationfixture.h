// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fieldstore.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "station/station.h"

#include <QTest>

// The window's station without the window: its fields in a FieldStore, its line on a
// pseudo-terminal at 9600 baud, opened as start-up opens the port, for station 1.
struct StationFixture
{
    StationFixture()
    {
        setText(operations::Field::Station, QStringLiteral("1"));
        QVERIFY(line().setBaudRate(9600));
        QVERIFY2(line().open(pty.slavePath()), qPrintable(line().errorString()));
        // Until the first request, every byte that arrives is shown.
        line().arm(1);
        exchange().setPortReady(true);
    }

    QString text(operations::Field field) const { return form.text(field); }
    void setText(operations::Field field, const QString &text) { form.setText(field, text); }
    serial::SerialLine &line() { return station.line(); }
    operations::Exchange &exchange() { return station.exchange(); }
    operations::Light light() const { return form.lastLight; }

    PtyPair pty;
    FieldStore form;
    RecordingMessages messages;
    station::Station station{form, messages};
};
