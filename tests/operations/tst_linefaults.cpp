// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedsensor.h"
#include "sensor/registermap.h"
#include "stationfixture.h"
#include "windowfixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <unistd.h>

using namespace app;
using namespace operations;

namespace {

const QByteArray kWorkedReply = QByteArray::fromHex("0103040FA0FF38B927");

// Pushes bytes into the pseudo-terminal as fast as the tool takes them, without blocking the
// event loop that the tool reads in.
class Flood : public QObject
{
public:
    Flood(PtyPair &pty, QByteArray bytes)
        : m_pty(pty), m_bytes(std::move(bytes)), m_notifier(pty.masterFd(), QSocketNotifier::Write)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            const ssize_t n = ::write(m_pty.masterFd(), m_bytes.constData() + m_sent,
                                      size_t(std::min<qsizetype>(m_bytes.size() - m_sent, 4096)));
            if (n > 0)
                m_sent += n;
            if (m_sent == m_bytes.size())
                m_notifier.setEnabled(false);
        });
    }
    bool done() const { return m_sent == m_bytes.size(); }

private:
    PtyPair &m_pty;
    QByteArray m_bytes;
    qsizetype m_sent = 0;
    QSocketNotifier m_notifier;
};

} // namespace

// What a noisy line does to the real window while it polls, and to the station's LineTalk, and
// what bad text in the fields does to the operations. (An adapter pulled out and plugged back in
// is the end-to-end suite's, with the simulator behind the port.)
class TestLineFaults : public QObject
{
    Q_OBJECT

private slots:
    void noiseFloodWhilePolling();
    void replyOneByteAtATime();
    void twoRepliesBackToBack();
    void replyLargerThanAnyThreshold();
    void badTextInEveryField();
};

void TestLineFaults::noiseFloodWhilePolling()
{
    // The window, showing every reply the noise makes, is what keeps the event loop busy: the
    // station alone reads the flood before its second tick.
    WindowFixture f;
    f.setText(Field::PollInterval, QStringLiteral("50"));
    f.click(Action::StartPolling);
    QByteArray noise(qsizetype(2) * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7140);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    qsizetype heard = 0;
    connect(&f.window->station().line(), &serial::SerialLine::arrived, this,
            [&heard](const QByteArray &bytes) { heard += bytes.size(); });
    Flood flood(f.pty, noise);
    qint64 largestBuffer = 0;
    QSignalSpy ticks(&f.window->station().measurement().pollTimer(), &QTimer::timeout);
    // Written is not yet read: the last of the noise may still be on its way to the window.
    QTRY_VERIFY_WITH_TIMEOUT(
        (largestBuffer = std::max<qint64>(largestBuffer, f.window->station().line().bytesWaiting()),
         heard == noise.size()),
        60000);
    QVERIFY(flood.done());
    // The window kept polling through the flood, and the input never piled up.
    QVERIFY(ticks.size() >= 2);
    QVERIFY2(largestBuffer <= qint64(64) * 1024, qPrintable(QString::number(largestBuffer)));

    f.click(Action::StopPolling);
    f.pty.clearReceived();
    f.click(Action::MeasureOnce);
    QTRY_VERIFY(f.pty.received().endsWith(QByteArray::fromHex("010300000002C40B")));
    f.pty.write(kWorkedReply);
    QTRY_COMPARE(f.text(Field::Reply), QStringLiteral(" 01 03 04 0F A0 FF 38 B9 27"));
    QCOMPARE(f.text(valueField(0)), QStringLiteral("40.00"));
    QCOMPARE(f.text(valueField(1)), QStringLiteral("-02.00"));
}

void TestLineFaults::replyOneByteAtATime()
{
    StationFixture f;
    f.run(Action::MeasureOnce);
    for (int i = 0; i < kWorkedReply.size() - 1; ++i) {
        f.pty.write(kWorkedReply.mid(i, 1));
        QTRY_COMPARE(f.line().bytesWaiting(), i + 1);
    }
    QCOMPARE(f.lineTalk().eventCount(), 0);
    f.pty.write(kWorkedReply.right(1));
    QTRY_COMPARE(f.text(valueField(1)), QStringLiteral("-02.00"));
    QCOMPARE(f.lineTalk().eventCount(), 1);
}

void TestLineFaults::twoRepliesBackToBack()
{
    StationFixture f;
    f.run(Action::MeasureOnce);
    f.pty.write(kWorkedReply + QByteArray::fromHex("01030400640001F9E7"));
    // Both arrive in the buffer before the handler runs, or the second follows on its own: the
    // values are those of whichever reply came last in one piece, never a mixture.
    QTRY_VERIFY(f.text(Field::Reply).endsWith(QStringLiteral(" F9 E7")));
    const QString moisture = f.text(valueField(0));
    QVERIFY2(moisture == QStringLiteral("40.00") || moisture == QStringLiteral("01.00"),
             qPrintable(moisture));
    QCOMPARE(f.light(), Light::Green);
}

void TestLineFaults::replyLargerThanAnyThreshold()
{
    StationFixture f;
    f.setText(Field::RegisterCount, QStringLiteral("7"));
    f.run(Action::MeasureOnce);
    QByteArray big = QByteArray::fromHex("0103FF");
    big.append(QByteArray(600, char(0x7F)));
    f.pty.write(big);
    QTRY_VERIFY(f.text(Field::Reply).size() >= qsizetype(3) * 19);
    QCOMPARE(f.text(valueField(0)), QStringLiteral("326.39"));
    QCOMPARE(f.text(valueField(3)), QStringLiteral("-328.97"));
}

void TestLineFaults::badTextInEveryField()
{
    StationFixture f;
    const QStringList badTexts = {
        "",    "   ",      "abc",  "1e309", "-0",
        "nan", "inf",      "0x1F", "1,5",   QString(1000, QLatin1Char('9')),
        "五",  "\u00A0 3", "+"};
    QList<Button> buttons = {{Action::MeasureOnce},   {Action::StartPolling},
                             {Action::ChangeAddress}, {Action::QueryAddress},
                             {Action::ReadLowPoint},  {Action::ReadHighPoint},
                             {Action::Calibrate},     {Action::StopPolling}};
    for (int i = 0; i < sensor::ParameterCount; ++i)
        buttons << Button{Action::ReadParameter, i} << Button{Action::WriteParameter, i};
    const QSet<QString> known = {"你输入的设备地址格式有误!",
                                 "你输入的功能码格式有误!",
                                 "你输入的数据长度格式有误!",
                                 "你输入的起始地址格式有误!",
                                 "你输入的定时时长格式有误，应该为数字，值范围为100-60000!",
                                 "你输入的定时时长格式有误，应该为数字，值范围为50-60000!",
                                 "你输入的原设备地址格式有误!",
                                 "你输入的目标设备地址格式有误!",
                                 "请指定正确的设备地址，正确值范围为1-35",
                                 "请指定正确的设备地址，正确值范围为1-35!",
                                 "你输入的值有误!",
                                 "除数不能为零"};

    for (const QString &text : badTexts) {
        // Every field the operator types a number into: those the window makes line edits of.
        for (const ControlRow &row : controlTable())
            if (row.kind == ControlKind::Field)
                f.setText(std::get<Field>(row.binding), text);
        for (const Button &button : buttons)
            f.run(button.action, button.index);
    }
    for (const Message &m : f.messages.shown)
        QVERIFY2(known.contains(m.text), qPrintable(m.text));
    // "-0" is a number everywhere: it was sent, not refused.
    QTRY_VERIFY(f.pty.received().size() > 0);
}

QTEST_MAIN(TestLineFaults)
#include "tst_linefaults.moc"
