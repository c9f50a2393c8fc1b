// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensorwindow.h"

#include <QComboBox>
#include <QLineEdit>

using namespace app;
using namespace operations;

namespace {
constexpr int kReplyTimeoutMs = 10000;
constexpr int kLinkedPort = 4;

// For 9600 baud this gives "4,9600\r\n".
QByteArray commSet(int baud)
{
    return QByteArray::number(kLinkedPort) + ',' + QByteArray::number(baud) + "\r\n";
}
} // namespace

SensorWindow::SensorWindow(std::unique_ptr<SensorProcess> first, int baud)
    : sensor(std::move(first)), ui(commSet(baud), [this](const SettingsSandbox &sandbox) {
          // The sensor member is declared ahead of ui and so is already set when the fixture calls
          // this.
          sandbox.linkPort(kLinkedPort, sensor->devicePath());
      })
{}

void SensorWindow::replaceSensor(std::unique_ptr<SensorProcess> next)
{
    ui.sandbox.linkPort(kLinkedPort, next->devicePath());
    // Choosing the entry from the list with the keyboard runs the port selection.
    QComboBox *ports = ui.window->list(Choice::Port);
    // Index 2 is the entry above COM4, so that Down has a step to make, to index 3.
    ports->setCurrentIndex(kLinkedPort - 2);
    QTest::keyClick(ports, Qt::Key_Down);
    // The sensor before ends only here, after the window has been led to the new line.
    sensor = std::move(next);
}

bool SensorWindow::isReady() const
{
    return sensor->isListening() && ui.messages.shown.isEmpty() &&
           ui.window->station().line().isOpen();
}

void SensorWindow::type(Field field, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(ui.window->fieldControl(field));
    // A failure here leaves only this function; the calling test runs on, already marked as
    // failed.
    QVERIFY(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // An empty text sends no keys, so this is what clears the field.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

bool SensorWindow::exchange(Button button)
{
    // Taken ahead of the click, so that no byte of the answer falls before it.
    const qsizetype mark = sensor->mark();
    ui.click(button.action, button.index);
    return QTest::qWaitFor(
        [&] {
            // A reply left from an earlier exchange cannot match while the sensor has logged
            // nothing since the mark.
            const QByteArray shown = shownReply();
            return !shown.isEmpty() && sensor->sentSince(mark).startsWith(shown);
        },
        kReplyTimeoutMs);
}

bool SensorWindow::exchangeNoted(Button button, const QString &note)
{
    const qsizetype mark = sensor->mark();
    ui.click(button.action, button.index);
    // The reply field is not looked at, so a request left unanswered can be awaited too.
    return QTest::qWaitFor([&] { return sensor->notedSince(mark, note); }, kReplyTimeoutMs);
}

const char *SensorWindow::diagnosis() const
{
    // Kept in a member because the caller gets a bare pointer into it.
    m_diagnosis = "request field: " + text(Field::Request).toUtf8() +
                  "\nreply field: " + text(Field::Reply).toUtf8() + "\nsensor log:\n" +
                  sensor->log().right(2000).toUtf8();
    return m_diagnosis.constData();
}
