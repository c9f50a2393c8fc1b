#include "sensorwindow.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
constexpr int kReplyTimeoutMs = 10000;
constexpr int kLinkedPort = 4;

QByteArray commSet(int baud)
{
    return QByteArray::number(kLinkedPort) + ',' + QByteArray::number(baud) + "\r\n";
}
} // namespace

SensorWindow::SensorWindow(std::unique_ptr<SensorProcess> first, int baud)
    : sensor(std::move(first)), ui(commSet(baud), [this](const SettingsSandbox &sandbox) {
          sandbox.linkPort(kLinkedPort, sensor->devicePath());
      })
{}

void SensorWindow::replaceSensor(std::unique_ptr<SensorProcess> next)
{
    ui.sandbox.linkPort(kLinkedPort, next->devicePath());
    // Choosing the entry from the list with the keyboard runs the port selection.
    auto *ports = ui.window->control<QComboBox>(QStringLiteral("Combo1"));
    ports->setCurrentIndex(kLinkedPort - 2);
    QTest::keyClick(ports, Qt::Key_Down);
    sensor = std::move(next);
}

bool SensorWindow::isReady() const
{
    return sensor->isListening() && ui.messages.shown.isEmpty() && ui.window->comm().portOpen();
}

void SensorWindow::type(Field field, const QString &text)
{
    auto *edit = ui.window->control<QLineEdit>(controlName(field));
    QVERIFY2(edit, qPrintable(controlName(field)));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

bool SensorWindow::exchange(const QString &button)
{
    const qsizetype mark = sensor->mark();
    ui.click(button);
    return QTest::qWaitFor(
        [&] {
            const QByteArray shown = shownReply();
            return !shown.isEmpty() && sensor->sentSince(mark).startsWith(shown);
        },
        kReplyTimeoutMs);
}

bool SensorWindow::exchangeNoted(const QString &button, const QString &note)
{
    const qsizetype mark = sensor->mark();
    ui.click(button);
    return QTest::qWaitFor([&] { return sensor->notedSince(mark, note); }, kReplyTimeoutMs);
}

const char *SensorWindow::diagnosis() const
{
    m_diagnosis = "request field: " + text(Field::txtCommand).toUtf8() +
                  "\nreply field: " + text(Field::txtState).toUtf8() + "\nsensor log:\n" +
                  sensor->log().right(2000).toUtf8();
    return m_diagnosis.constData();
}
