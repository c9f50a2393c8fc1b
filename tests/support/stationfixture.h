// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fieldstore.h"
#include "operationbinding.h"
#include "ptypair.h"
#include "recordingmessages.h"
#include "sandbox.h"
#include "serial/portnames.h"
#include "station/station.h"

#include <QTest>

// The window's station without the window: its fields in a FieldStore, its line on a
// pseudo-terminal linked as COM4 and opened at 9600 baud as start-up opens it, for station 1.
struct StationFixture
{
    StationFixture()
    {
        setText(operations::Field::Station, QStringLiteral("1"));
        QVERIFY(line().setBaudRate(9600));
        sandbox.linkPort(4, pty.slavePath());
        const auto port = serial::portDevice(4);
        QVERIFY(port);
        QVERIFY2(line().open(*port), qPrintable(line().errorString()));
        // Until the first request, every byte that arrives is shown.
        line().arm(1);
        lineTalk().setPortReady(true);
    }

    QString text(operations::Field field) const { return form.text(field); }
    void setText(operations::Field field, const QString &text) { form.setText(field, text); }
    serial::SerialLine &line() { return station.line(); }
    operations::LineTalk &lineTalk() { return station.lineTalk(); }
    operations::Light light() const { return form.lastLight; }
    // What the window's button does, the port settings' "保存设置" aside.
    void run(app::Action action, int index = 0) { app::runOperation(station, {action, index}); }

    SettingsSandbox sandbox;
    PtyPair pty;
    FieldStore form;
    RecordingMessages messages;
    station::Station station{form, messages};
};
