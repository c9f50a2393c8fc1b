// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics/window/diagnosticswindow.h"
#include "diagnostics/window/portspage.h"
#include "e2etest.h"
#include "sensorprocess.h"
#include "serial/openfailuretext.h"
#include "serial/serialline.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>

using namespace app;
using namespace operations;

using namespace e2e;

// The window's COM4 linked to a serial device server, the simulator serving TCP: measured as on
// a serial line and named by the server's address; the server stopped is told as an adapter
// unplugged, and taken up again once it listens again.
void TestEndToEnd::deviceServerStoppedAndBack()
{
    auto server = SensorProcess::simulator({"--tcp", "0"});
    QVERIFY(server->isListening());
    const QString address = server->devicePath();
    WindowFixture w("4,9600\r\n", [&](const SettingsSandbox &sandbox) {
        const QString link = sandbox.folder() + QStringLiteral("/ports/COM4");
        QFile::remove(link);
        QVERIFY(QFile::link(address, link));
    });
    const serial::SerialLine &line = w.window->station().line();
    QTRY_VERIFY(line.isOpen());
    const QComboBox *ports = w.window->list(Choice::Port);
    const QString named = serial::serverText(QStringLiteral("COM4"), address);
    QCOMPARE(ports->toolTip(), named);

    w.setText(Field::RegisterCount, QStringLiteral("2"));
    qsizetype mark = server->mark();
    w.click(Action::MeasureOnce);
    QTRY_COMPARE(w.text(Field::Reply).isEmpty(), false);
    // The bytes shown are those the server carried.
    QTRY_COMPARE(QByteArray::fromHex(w.text(Field::Reply).toLatin1()), server->sentSince(mark));
    QCOMPARE(w.light(), kGreen);
    QCOMPARE(hundredths(w.text(valueField(0))),
             registerOf(QByteArray::fromHex(w.text(Field::Reply).toLatin1()), 0));
    QVERIFY(w.messages.shown.isEmpty());

    w.window->openDiagnostics();
    diagnostics::window::DiagnosticsWindow *diagnostics = w.window->diagnosticsWindow();
    diagnostics::window::PortsPage *page = diagnostics->portsPage();
    diagnostics->pages()->setCurrentWidget(page);
    QCOMPARE(page->ports()->item(0, 0)->text(), QStringLiteral("COM4（使用中）"));
    QCOMPARE(page->ports()->item(0, 1)->text(), address);
    diagnostics->close();

    w.setText(Field::PollInterval, QStringLiteral("50"));
    w.click(Action::StartPolling);
    const diagnostics::TrafficLog &log = w.window->station().diagnostics().log();
    const qint64 logBefore = log.rows().end();
    const quint16 port = quint16(QUrl(address).port());
    server.reset();
    // Told once, as an adapter pulled out, the address in the reason.
    QTRY_COMPARE(w.messages.texts(), QStringList{serial::adapterGoneText(QStringLiteral("COM4"))});
    QCOMPARE(w.light(), Light::Red);
    // Why, with the address: the loss, then each attempt that found no server.
    QVERIFY2(ports->toolTip().contains(address), qPrintable(ports->toolTip()));
    QSignalSpy ticks(&w.window->station().measurement().pollTimer(), &QTimer::timeout);
    QTRY_VERIFY(ticks.size() >= 4);
    QCOMPARE(w.messages.shown.size(), 1);

    // Back at the same address, polled again without the port being chosen again.
    server = SensorProcess::simulator({"--tcp", QString::number(port)});
    QVERIFY(server->isListening());
    mark = server->mark();
    QTRY_VERIFY_WITH_TIMEOUT(!server->sentSince(mark).isEmpty(), 10000);
    QTRY_COMPARE(w.light(), kGreen);
    QCOMPARE(w.messages.shown.size(), 1);
    QCOMPARE(ports->toolTip(), named);

    // The log tells the loss once, each reason the server was not reached for once, and the
    // opening once it was back.
    const auto [told, refusals] = lineAccount(log, logBefore);
    QCOMPARE(told.count(diagnostics::Verdict::DeviceLost), 1);
    QCOMPARE(told.count(diagnostics::Verdict::PortOpened), 1);
    QCOMPARE(told.last(), diagnostics::Verdict::PortOpened);
    QCOMPARE(QSet<QString>(refusals.begin(), refusals.end()).size(), refusals.size());
}
