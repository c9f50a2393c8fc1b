// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifowatch.h"
#include "fullfilesystem.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QWheelEvent>
#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace app;
using namespace operations;

namespace {
// Tests run the real window against a pseudo-terminal and check what comes of comm.set and of the
// operator's choices. Each test builds a WindowFixture from the text of comm.set, often with a
// callback that alters the settings folder before the window starts, because start-up reads the
// file and opens the port at once. It then works the lists and buttons and compares the messages,
// the state of the line, the rate seen at the terminal's other end and comm.set itself. Choosing a
// port reopens the line without saving, while saving writes the file and reopens the line.
// Messages pile up in the fixture, so tests that expect a start-up error clear them before
// counting later ones.
const QString kErrorTitle = QStringLiteral("DWQN系统出错提示");
const QString kPortAway =
    QStringLiteral("串口COM6未连接，请确定转换器是否已插好，插好后自动恢复通信");

// The number is as much of the port as start-up could read: 0 when no port came out of the file, 4
// for a file that breaks off after "4,".
QString startUpError(int port)
{
    return QStringLiteral("请检查串口端口,串口端口%1无法打开!").arg(port);
}
} // namespace

// Start-up from comm.set, choosing a port entry and "保存设置", with the real window on
// pseudo-terminals linked into a settings folder of the test's own.
class TestPortSettings : public QObject
{
    Q_OBJECT

private slots:
    void startUpOpensTheSavedPort();
    void rateZeroMeansDefault();
    void rateOutsideTheListSavesAsFirstEntry();
    void startUpFailures_data();
    void startUpFailures();
    void startUpOnAPortOutsideTheList();
    void choosingAPortReopensAtTheRateInUse();
    void choosingFromTheOpenList();
    void typedTextInTheListsRunsNothing_data();
    void typedTextInTheListsRunsNothing();
    void returnInTheUntouchedPortList();
    void typedRateIsNotSaved();
    void portThatDoesNotOpenIsFoundClosedByTheNextRequest();
    void portLinkedToAnUnpluggedAdapterIsThatPort();
    void portLinkedToADeviceServerItCannotReach_data();
    void portLinkedToADeviceServerItCannotReach();
    void portLinkedToADeviceServerThatDoesNotAnswer();
    void wheelChoosesOnlyInTheFocusedList_data();
    void wheelChoosesOnlyInTheFocusedList();
    void savingWritesTheExactLine();
    void savingWithoutAPortEntry();
    void savingFailureIsReported();
    void savingIntoAFolderThatCannotBeWritten();
    void savingOnAFullDiskKeepsTheOldFile();
    void startUpRefusesAFifo();

private:
    // Shown and active, so that focus moves as it does for an operator.
    static void showActive(WindowFixture &f)
    {
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    }
    // The operator selects the list's edit text and types over it.
    static void typeInto(QComboBox *combo, const QString &text)
    {
        // Selecting everything first makes the first key replace the text shown instead of adding
        // to it. The keys go to the combo box, which hands them to its line edit.
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, text);
    }
    static QComboBox *list(WindowFixture &f, Choice choice) { return f.window->list(choice); }
    // One notch of the wheel over the widget, as the system delivers it: the focus given by the
    // focus policies, then the event handed on up the parents until one takes it. Whether one
    // took it.
    static bool turnWheel(QWidget *under, int angle)
    {
        const QPointF at = QRectF(under->rect()).center();
        QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Qt gives focus by the wheel focus policy only for spontaneous events. Without this mark
        // a list that wrongly took the focus from the wheel would pass unnoticed.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(under, &wheel);
        return wheel.isAccepted();
    }
    // The operator picks entry i from the list with the keyboard.
    static void choose(WindowFixture &f, Choice choice, int i)
    {
        QComboBox *combo = list(f, choice);
        // Setting the index from code does not count as the operator's choice, but the Down key
        // does. Starting one entry above also makes the key move when entry i is already shown:
        // for i = 4 the index goes from 4 to 3 and back to 4. For i = 0 it starts from -1, no
        // selection.
        combo->setCurrentIndex(i - 1);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), i);
    }
};

void TestPortSettings::startUpOpensTheSavedPort()
{
    WindowFixture f("4,9600\r\n");
    QVERIFY(f.messages.shown.isEmpty());
    // Entries count from 0 and ports from 1, so port n stands at index n - 1: port 4 is index 3.
    QCOMPARE(list(f, Choice::Port)->currentIndex(), 3);
    QCOMPARE(list(f, Choice::Port)->currentText(), QStringLiteral("COM4"));
    QCOMPARE(list(f, Choice::Rate)->currentText(), QStringLiteral("9600"));
    QVERIFY(f.window->station().line().isOpen());
    // comm.set gives just the port and the rate; the other three values of the line come from the
    // program.
    QCOMPARE(f.pty.line(), (PtyPair::Line{9600, 8, false, 1}));
    QVERIFY(f.lineTalk().isPortReady());
    QCOMPARE(f.text(Field::Station), QStringLiteral("1"));
    QCOMPARE(f.window->station().line().armedLength(), 1);
}

void TestPortSettings::rateZeroMeansDefault()
{
    WindowFixture f("4,0\r\n");
    QVERIFY(f.messages.shown.isEmpty());
    // The 0 is replaced as the settings are read, so the list, the open line and the settings
    // agree on 9600, which is entry 1.
    QCOMPARE(list(f, Choice::Rate)->currentIndex(), 1);
    QCOMPARE(f.pty.line().baud, 9600);
    QCOMPARE(f.window->portSettings().settings().rate, 9600);
}

void TestPortSettings::rateOutsideTheListSavesAsFirstEntry()
{
    WindowFixture f("4,2400\r\n");
    QVERIFY(f.messages.shown.isEmpty());
    // 2400 is a valid rate without an entry: the line runs at it, but nothing is selected and the
    // text shown, 19200, is neither the rate in use nor the one a save takes.
    QCOMPARE(list(f, Choice::Rate)->currentIndex(), -1);
    QCOMPARE(list(f, Choice::Rate)->currentText(), QStringLiteral("19200"));
    QCOMPARE(f.pty.line().baud, 2400);

    f.click(Action::SaveSettings);
    // With index -1 the save falls back to entry 0, which is 4800, and the line is reopened at
    // that rate. The 2400 that worked until then is gone from the file too.
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,4800\r\n"));
    QCOMPARE(f.pty.line().baud, 4800);
}

void TestPortSettings::startUpFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("shownPort");
    // The station field tells two kinds of failure apart. It is "2" when reading breaks off,
    // because a field is missing or a number is out of range, and "1", as after a good start, when
    // two fields were read but do not make a usable port and rate.
    QTest::addColumn<QString>("stationField");
    // clang-format off
    // A null content means no file at all, "/" a folder in its place.
    QTest::newRow("no comm.set") << QByteArray() << 0 << "2";
    QTest::newRow("a folder") << QByteArray("/") << 0 << "2";
    QTest::newRow("empty") << QByteArray("") << 0 << "2";
    QTest::newRow("blanks and line ends only") << QByteArray(" \r\n\t\r\n") << 0 << "2";
    QTest::newRow("one number") << QByteArray("4") << 4 << "2";
    QTest::newRow("ends after the comma") << QByteArray("4,\r\n") << 4 << "2";
    // Fields are taken in from left to right. A bad port leaves 0 in the message, whereas a bad
    // rate, as in the next row, comes after the port 4 was accepted.
    QTest::newRow("port out of range") << QByteArray("40000,9600") << 0 << "2";
    QTest::newRow("rate out of range") << QByteArray("4,99999") << 4 << "2";
    QTest::newRow("port not a number gives 0") << QByteArray("abc,9600") << 0 << "1";
    QTest::newRow("negative rate") << QByteArray("4,-9600") << 4 << "1";
    // A semicolon does not separate fields, and the 4 before it is not salvaged: the message names
    // port 0, not 4.
    QTest::newRow("semicolon") << QByteArray("4;9600\r\n") << 0 << "2";
    // This row and the next differ in the last byte alone. The 00 after the line end makes a
    // second field here; without it there is just one, and the station field changes from "1" to
    // "2".
    QTest::newRow("binary reads as two non-numbers") << QByteArray::fromHex("00FF13C0FFEE0D0A00") << 0 << "1";
    QTest::newRow("binary without a second field") << QByteArray::fromHex("00FF13C0FFEE0D0A") << 0 << "2";
    // A megabyte of digits (1 << 20 bytes) without a separator has to end in the ordinary error,
    // not in an overflowed number or a hang.
    QTest::newRow("endless token") << QByteArray(1 << 20, '7') << 0 << "2";
    // clang-format on
}

void TestPortSettings::startUpFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(int, shownPort);
    QFETCH(QString, stationField);
    const bool folder = content == "/";
    // For the folder case the fixture gets null content, so that no file of that name stands in
    // the way of mkdir.
    WindowFixture f(folder ? QByteArray() : content, [folder](const SettingsSandbox &sandbox) {
        if (folder)
            QDir().mkdir(sandbox.folder() + QStringLiteral("/comm.set"));
    });
    QCOMPARE(f.messages.texts(), QStringList{startUpError(shownPort)});
    QCOMPARE(f.messages.shown.first().title, kErrorTitle);
    QCOMPARE(f.text(Field::Station), stationField);
    QCOMPARE(list(f, Choice::Port)->currentIndex(), -1);
    QCOMPARE(list(f, Choice::Rate)->currentIndex(), -1);
    QVERIFY(!f.window->station().line().isOpen());
    QVERIFY(!f.lineTalk().isPortReady());

    // The window stays usable: choosing the port opens it.
    choose(f, Choice::Port, 3);
    // No entry and no rate were selected after the failed start, yet entry 3, COM4, opens on its
    // own; the operator need not choose a rate or save first.
    QVERIFY(f.window->station().line().isOpen());
    QVERIFY(f.lineTalk().isPortReady());
}

void TestPortSettings::startUpOnAPortOutsideTheList()
{
    // Blanks, line ends and anything after the second number are passed over.
    WindowFixture f(" \r\n 17 \r\n 9600 trailing words\r\n");
    // The file reads as 17 and 9600, both in range, so this is no start-up error. The port is kept
    // in the settings although no entry can show it, and the line stays closed without a message.
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.window->portSettings().settings().port, 17);
    QCOMPARE(list(f, Choice::Port)->currentIndex(), -1);
    QCOMPARE(list(f, Choice::Rate)->currentIndex(), 1);
    QVERIFY(!f.window->station().line().isOpen());
    QVERIFY(!f.lineTalk().isPortReady());
}

void TestPortSettings::choosingAPortReopensAtTheRateInUse()
{
    WindowFixture f("4,9600\r\n");
    PtyPair other;
    f.sandbox.linkPort(5, other.slavePath());
    list(f, Choice::Rate)->setCurrentIndex(3); // 19200 shown, not in use

    choose(f, Choice::Port, 4);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.window->station().line().device(), other.slavePath());
    // The new port takes over the 9600 in use. The 19200 selected in the rate list has no effect
    // until it is saved.
    QCOMPARE(other.line().baud, 9600);
    QCOMPARE(f.window->portSettings().settings().port, 5);
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,9600\r\n")); // choosing saves nothing

    // Choosing the same entry again reopens it.
    f.window->station().line().close();
    choose(f, Choice::Port, 4);
    QVERIFY(f.window->station().line().isOpen());
}

void TestPortSettings::choosingFromTheOpenList()
{
    WindowFixture f("4,9600\r\n");
    PtyPair other;
    f.sandbox.linkPort(5, other.slavePath());
    showActive(f);
    QComboBox *ports = list(f, Choice::Port);
    ports->showPopup();
    // An open list takes its keys in the popup's view, not in the combo box. Down moves from COM4
    // to COM5 and Return chooses it, a different path through Qt from the key used in choose().
    QTest::keyClick(ports->view(), Qt::Key_Down);
    QTest::keyClick(ports->view(), Qt::Key_Return);
    QCOMPARE(ports->currentIndex(), 4);
    QCOMPARE(f.window->station().line().device(), other.slavePath());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestPortSettings::typedTextInTheListsRunsNothing_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    // clang-format off
    QTest::newRow("port COM5, Tab") << Choice::Port << "COM5" << int(Qt::Key_Tab);
    QTest::newRow("port com5, Tab") << Choice::Port << "com5" << int(Qt::Key_Tab);
    QTest::newRow("port COM5, Return") << Choice::Port << "COM5" << int(Qt::Key_Return);
    QTest::newRow("port com5, Return") << Choice::Port << "com5" << int(Qt::Key_Return);
    // Qt gives an editable combo box a completer that fills in the rest of a match and ignores
    // case. Left on, it would turn "C" into an entry's name, and the lower-case rows could select
    // COM5.
    QTest::newRow("port C is not completed") << Choice::Port << "C" << int(Qt::Key_Tab);
    QTest::newRow("rate 4800, Tab") << Choice::Rate << "4800" << int(Qt::Key_Tab);
    QTest::newRow("rate 4800, Return") << Choice::Rate << "4800" << int(Qt::Key_Return);
    // clang-format on
}

// Typed text stays as typed and selects nothing, whatever key follows and when the field loses
// focus to a button; the measurement goes out on the port chosen before.
void TestPortSettings::typedTextInTheListsRunsNothing()
{
    QFETCH(Choice, choice);
    QFETCH(QString, typed);
    QFETCH(int, key);
    WindowFixture f("4,9600\r\n");
    showActive(f);
    QComboBox *combo = list(f, choice);
    const int selected = combo->currentIndex();
    typeInto(combo, typed);
    QTest::keyClick(combo, Qt::Key(key));
    // The click also takes the focus from the list, the last moment at which typed text could be
    // turned into a choice.
    f.click(Action::MeasureOnce);
    QCOMPARE(combo->currentIndex(), selected);
    QCOMPARE(combo->currentText(), typed);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.window->station().line().device(), f.pty.slavePath());
    // The bytes reach the other end through the event loop, hence the retrying compare. Their
    // arrival on this terminal shows that the typed port did not replace the open one.
    QTRY_COMPARE(f.pty.received(), QByteArray::fromHex("010300000002C40B"));
}

void TestPortSettings::returnInTheUntouchedPortList()
{
    WindowFixture f(QByteArray{});
    // Starting without comm.set shows an error, which would otherwise be counted with the messages
    // checked below.
    f.messages.shown.clear();
    showActive(f);
    QComboBox *ports = list(f, Choice::Port);
    ports->setFocus();
    // The list shows the text COM4 with no entry selected. Qt would look that text up on Return
    // and could select entry 3, which would open a port nobody chose.
    QTest::keyClick(ports, Qt::Key_Return);
    QTest::keyClick(ports, Qt::Key_Tab);
    QCOMPARE(ports->currentIndex(), -1);
    QCOMPARE(ports->currentText(), QStringLiteral("COM4"));
    QVERIFY(!f.window->station().line().isOpen());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestPortSettings::typedRateIsNotSaved()
{
    WindowFixture f("4,2400\r\n");
    showActive(f);
    typeInto(list(f, Choice::Rate), QStringLiteral("9600"));
    f.click(Action::SaveSettings);
    // The typed 9600 matches an entry's text but does not select it, so the index stays -1 and the
    // save takes entry 0, 4800, as it does when nothing is typed.
    QCOMPARE(list(f, Choice::Rate)->currentIndex(), -1);
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,4800\r\n"));
}

void TestPortSettings::portThatDoesNotOpenIsFoundClosedByTheNextRequest()
{
    WindowFixture f("4,9600\r\n");
    choose(f, Choice::Port, 5); // COM6: no link, and no /dev/ttyS5 here
    QVERIFY2(list(f, Choice::Port)->toolTip().startsWith(QStringLiteral("/dev/ttyS5 不存在")),
             qPrintable(list(f, Choice::Port)->toolTip()));
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(!f.window->station().line().isOpen());
    // A failed opening is told in the tooltip alone and leaves the port marked ready. The next
    // request is what finds the line closed, shows the message, clears the mark and turns the
    // light red.
    QVERIFY(f.lineTalk().isPortReady());

    f.click(Action::MeasureOnce);
    // Not "in use": its device is not there.
    QCOMPARE(f.messages.texts(), QStringList{kPortAway});
    QVERIFY(!f.lineTalk().isPortReady());
    QCOMPARE(f.light(), Light::Red);
}

void TestPortSettings::portLinkedToAnUnpluggedAdapterIsThatPort()
{
    const auto gone = [](const SettingsSandbox &sandbox) {
        // Nothing is ever created under this name, so a link to it dangles as one does when an
        // adapter is pulled out. The path is a function of the sandbox because it is needed both
        // while the fixture is being built and afterwards.
        return sandbox.folder() + QStringLiteral("/usb-adapter-unplugged");
    };
    WindowFixture f("4,9600\r\n", [&](const SettingsSandbox &s) { s.linkPort(4, gone(s)); });
    const QString link = f.sandbox.folder() + QStringLiteral("/ports/COM4");
    QVERIFY(!f.window->station().line().isOpen());
    // Not /dev/ttyS3, COM4 without a link.
    QCOMPARE(f.window->station().line().device(), gone(f.sandbox));
    QCOMPARE(list(f, Choice::Port)->toolTip(),
             QStringLiteral("COM4：链接 %1 指向的 %2 不存在：请检查转换器是否插好。")
                 .arg(link, gone(f.sandbox)));
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(f.lineTalk().isPortReady());
}

void TestPortSettings::portLinkedToADeviceServerItCannotReach_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("message");
    // The message a request brings depends on the cause: a server that refuses the connection
    // counts as a converter not plugged in, while an address the window cannot use gets this
    // general text.
    const QString inUse = QStringLiteral("打开串口出错，请确定串口是否已被占用");
    // clang-format off
    QTest::newRow("nothing listening") << "tcp://127.0.0.1:1" << "COM4：串口服务器 tcp://127.0.0.1:1 无应答（Connection refused）：请检查它是否通电、已联网，地址和端口是否正确。" << "串口COM4未连接，请确定转换器是否已插好，插好后自动恢复通信";
    QTest::newRow("Modbus TCP") << "modbus-tcp://127.0.0.1:1502" << "modbus-tcp://127.0.0.1:1502 是 Modbus TCP 地址，而本窗口收发的是 Modbus RTU 帧：请链接到串口服务器透明传输串口数据的端口（tcp://主机:端口）。" << inUse;
    QTest::newRow("no port") << "tcp://127.0.0.1" << "tcp://127.0.0.1 不是完整的串口服务器地址：应为 tcp://主机:端口。" << inUse;
    // clang-format on
}

// A link made by hand to a device server the window cannot reach: the tooltip says why, a
// request finds the port closed, and no file or other port of the name is opened.
void TestPortSettings::portLinkedToADeviceServerItCannotReach()
{
    QFETCH(QString, address);
    QFETCH(QString, why);
    QFETCH(QString, message);
    WindowFixture f("4,9600\r\n", [&](const SettingsSandbox &s) {
        // QFile::link does not replace an existing link, so any link of that name has to go first.
        // A symbolic link may hold any text, which is how it can carry an address instead of a
        // path.
        QFile::remove(s.folder() + QStringLiteral("/ports/COM4"));
        QVERIFY(QFile::link(address, s.folder() + QStringLiteral("/ports/COM4")));
    });
    // A refused connection is reported through the event loop after start-up, so the tooltip is
    // waited for. The rows with an unusable address pass through the same wait.
    QTRY_COMPARE(list(f, Choice::Port)->toolTip(), why);
    QCOMPARE(f.window->station().line().device(), address);
    QVERIFY(!f.window->station().line().isOpen());
    QVERIFY(f.messages.shown.isEmpty());
    f.click(Action::MeasureOnce);
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.light(), Light::Red);
}

// A listening socket whose queue is full and never taken: a connection to it is neither
// accepted nor refused, as to a device server switched off behind a router.
struct SilentServer
{
    SilentServer()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto *any = reinterpret_cast<sockaddr *>(&address);
        // The address is zeroed, so the port asked for is 0 and the system picks a free one;
        // getsockname then reads back which. A backlog of 0 keeps the queue as short as the system
        // allows.
        QVERIFY(::bind(listener, any, length) == 0 && ::listen(listener, 0) == 0);
        QVERIFY(::getsockname(listener, any, &length) == 0);
        port = ntohs(address.sin_port);
        for (int &filler : fillers) {
            // The fillers take up the queue, and four are more than it holds. They are
            // non-blocking because a connect that finds the queue full would otherwise hang here.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, any, length);
        }
    }
    ~SilentServer()
    {
        for (const int filler : fillers)
            ::close(filler);
        ::close(listener);
    }
    // The object owns its descriptors, and a copy would close them a second time.
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // These stay open as long as the server does; closing one early could let the window's own
    // connection in.
    std::array<int, 4> fillers{};
    quint16 port = 0;
};

// Told as an adapter unplugged once its time is out; the window does not wait for it meanwhile.
void TestPortSettings::portLinkedToADeviceServerThatDoesNotAnswer()
{
    // Declared before the fixture, so the window is destroyed first and the server stays silent
    // for the window's whole life.
    SilentServer server;
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(server.port);
    WindowFixture f("4,9600\r\n", [&](const SettingsSandbox &s) {
        QFile::remove(s.folder() + QStringLiteral("/ports/COM4"));
        QVERIFY(QFile::link(address, s.folder() + QStringLiteral("/ports/COM4")));
    });
    // The fixture has been built while the attempt is still pending, which shows that start-up did
    // not block on it. A request made now is answered at once as for a converter not plugged in.
    QVERIFY(f.window->station().line().isConnecting());
    f.click(Action::MeasureOnce);
    const QString away =
        QStringLiteral("串口COM4未连接，请确定转换器是否已插好，插好后自动恢复通信");
    QCOMPARE(f.messages.texts(), QStringList{away});
    QCOMPARE(f.light(), Light::Red);
    // The window gives up after the 3 seconds its text names; the 20 seconds here are slack for a
    // slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(
        list(f, Choice::Port)->toolTip(),
        QStringLiteral("COM4：串口服务器 %1 无应答（等待 3 秒未连上）：请检查它是否通电、已联网，"
                       "地址和端口是否正确。")
            .arg(address),
        20000);
    QVERIFY(!f.window->station().line().isOpen());
}

void TestPortSettings::wheelChoosesOnlyInTheFocusedList_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<bool>("focused");
    QTest::newRow("port list, focus elsewhere") << Choice::Port << false;
    QTest::newRow("rate list, focus elsewhere") << Choice::Rate << false;
    QTest::newRow("port list with the focus") << Choice::Port << true;
    QTest::newRow("rate list with the focus") << Choice::Rate << true;
}

// A wheel turned over a list while scrolling past it goes on to what lies beneath; only the list
// with the focus takes it, and the port list then chooses the port.
void TestPortSettings::wheelChoosesOnlyInTheFocusedList()
{
    QFETCH(Choice, choice);
    QFETCH(bool, focused);
    WindowFixture f("4,9600\r\n");
    PtyPair other;
    // COM5 is the entry one notch below COM4, so it needs a device of its own to show that the
    // wheel really opened it.
    f.sandbox.linkPort(5, other.slavePath());
    showActive(f);
    QComboBox *combo = list(f, choice);
    QWidget *elsewhere = f.window->fieldControl(Field::Station);
    (focused ? combo : elsewhere)->setFocus();
    // Focus changes through the window system and may lag behind setFocus; turning the wheel too
    // early would test the wrong case.
    QTRY_VERIFY((focused ? combo : elsewhere)->hasFocus());
    const int selected = combo->currentIndex();

    struct WheelsBeneath : QObject
    {
        int count = 0;
        // Returning false lets the event travel on, so counting does not change what is measured.
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Wheel;
            return false;
        }
    } beneath;
    // The parent is sent the wheel only when both the line edit and the combo box have left it
    // unaccepted, so its count is 1 for a list without the focus and 0 for one with it.
    combo->parentWidget()->installEventFilter(&beneath);
    // A negative angle turns the wheel towards the user, which moves to the next entry: from COM4
    // to COM5, or from 9600 one entry on.
    const bool taken = turnWheel(combo->lineEdit(), -QWheelEvent::DefaultDeltasPerStep);

    QCOMPARE(combo->currentIndex(), focused ? selected + 1 : selected);
    QVERIFY(f.window->station().line().isOpen());
    // In the rate list a turn changes the selection alone; the device stays the same, and neither
    // list writes comm.set.
    QCOMPARE(f.window->station().line().device(),
             focused && choice == Choice::Port ? other.slavePath() : f.pty.slavePath());
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,9600\r\n"));
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(combo->hasFocus(), focused);
    QCOMPARE(taken, focused);
    QCOMPARE(beneath.count, focused ? 0 : 1);
}

void TestPortSettings::savingWritesTheExactLine()
{
    WindowFixture f("4,9600\r\n");
    list(f, Choice::Rate)->setCurrentIndex(3);
    f.click(Action::SaveSettings);
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,19200\r\n"));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first(),
             Message(QStringLiteral("串口设置保存成功"), QStringLiteral("系统提示")));
    QVERIFY(f.window->station().line().isOpen());
    QCOMPARE(f.pty.line().baud, 19200);
    QVERIFY(f.lineTalk().isPortReady());

    // A second save with nothing changed still reports success, and the file is replaced rather
    // than added to: it holds one line, not two.
    f.click(Action::SaveSettings);
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,19200\r\n"));
    QCOMPARE(f.messages.shown.size(), 2);
}

void TestPortSettings::savingWithoutAPortEntry()
{
    WindowFixture f(QByteArray{});
    f.messages.shown.clear();
    f.click(Action::SaveSettings);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first(), Message(QStringLiteral("请选择端口")));
    // The refused save must leave no file behind, since a comm.set without a usable port would
    // fail the next start.
    QVERIFY(!QFile::exists(f.sandbox.folder() + QStringLiteral("/comm.set")));
    QVERIFY(!f.lineTalk().isPortReady());
}

void TestPortSettings::savingFailureIsReported()
{
    WindowFixture f("4,9600\r\n");
    // comm.set cannot be replaced when a folder stands in its place.
    const QString path = f.sandbox.folder() + QStringLiteral("/comm.set");
    // The file has to go before the folder can be made under the same name.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    f.click(Action::SaveSettings);
    QCOMPARE(f.messages.shown.size(), 1);
    const Message shown = f.messages.shown.first();
    QCOMPARE(shown.title, QStringLiteral("系统提示"));
    QVERIFY2(shown.text.startsWith(QStringLiteral("串口设置保存失败：") + path),
             qPrintable(shown.text));
    // The port is opened all the same.
    QVERIFY(f.window->station().line().isOpen());
    QVERIFY(f.lineTalk().isPortReady());
}

void TestPortSettings::savingIntoAFolderThatCannotBeWritten()
{
    WindowFixture f("4,9600\r\n");
    // Permissions do not stop root; the immutable attribute does, where the file system has it.
    const QString folder = f.sandbox.folder();
    // Reading and entering stay allowed, so comm.set can still be read; creating or renaming files
    // in the folder is what is denied.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // QProcess::execute gives a negative value when the tool cannot be started, so a system
    // without chattr counts as not immutable.
    const bool immutable =
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
    // The guard stands before the skip below so that it runs on each way out, and after the
    // fixture so that it runs before the sandbox goes. The attribute comes off first, because
    // permissions of an immutable folder cannot be changed.
    const auto restore = qScopeGuard([&] {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    QFile probe(folder + QStringLiteral("/probe"));
    // What counts is whether a file can in fact be created, whoever runs the test. If it can, a
    // save would succeed and the checks below would mean nothing.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QSKIP("cannot make a folder unwritable here");
    }

    list(f, Choice::Rate)->setCurrentIndex(3);
    f.click(Action::SaveSettings);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().text.startsWith(QStringLiteral("串口设置保存失败：")),
             qPrintable(f.messages.shown.first().text));
    // Just the folder was locked, not the file. The expected failure thus holds saving to putting
    // a new file in place instead of overwriting the old one.
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,9600\r\n"));
}

void TestPortSettings::savingOnAFullDiskKeepsTheOldFile()
{
    FullFileSystem disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    // The settings move to the small disk before the window starts, so that it reads and later
    // saves there.
    WindowFixture f("4,9600\r\n", [&disk](const SettingsSandbox &sandbox) {
        QVERIFY(sandbox.moveOnto(disk.path()));
    });
    QVERIFY(f.window->station().line().isOpen());
    // Filling comes after start-up because the move itself needs room on the disk.
    QVERIFY(disk.fill());

    list(f, Choice::Rate)->setCurrentIndex(3);
    f.click(Action::SaveSettings);
    QCOMPARE(f.messages.shown.size(), 1);
    const Message shown = f.messages.shown.first();
    QCOMPARE(shown.title, QStringLiteral("系统提示"));
    QCOMPARE(shown.text, QStringLiteral("串口设置保存失败：%1（磁盘空间不足）")
                             .arg(f.sandbox.folder() + QStringLiteral("/comm.set")));
    // Nothing of the new line may reach comm.set: a file truncated before the write failed would
    // be empty here.
    QCOMPARE(f.sandbox.commSet(), QByteArray("4,9600\r\n"));
    // The port is opened at the rate chosen all the same.
    QCOMPARE(f.pty.line().baud, 19200);
}

void TestPortSettings::startUpRefusesAFifo()
{
    // It lives outside the callback because the FIFO has to exist while the window starts and is
    // questioned after that.
    std::unique_ptr<FifoWatch> fifo;
    WindowFixture f(QByteArray(), [&fifo](const SettingsSandbox &sandbox) {
        fifo = std::make_unique<FifoWatch>(sandbox.folder() + QStringLiteral("/comm.set"));
    });
    // Checked first because a start without any comm.set shows the same message for port 0, and
    // the test would pass without a FIFO.
    QVERIFY(fifo->isMade());
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first(), Message(startUpError(0), kErrorTitle));
    // Opening a FIFO for reading normally blocks until someone writes, so the window would hang
    // before it appeared. It has to be turned down without being opened.
    QVERIFY2(!fifo->opened(), "start-up waited on the FIFO");
}

QTEST_MAIN(TestPortSettings)
#include "tst_portsettings.moc"
