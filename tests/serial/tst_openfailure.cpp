// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptypair.h"
#include "serial/deviceaccess.h"
#include "serial/devicenode.h"
#include "serial/openfailuretext.h"
#include "serial/portinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <optional>
#include <sys/stat.h>

using namespace serial;

// Checks the advice given when a device does not open: which file modes make joining a group
// useful, what a path is when it is no serial port, and the exact wording in Chinese and English.
// Each check is a pair of slots: the one ending in _data fills a table, and Qt Test runs its
// partner once per row. The metatype declarations let the optional node and the failure travel
// through those tables. A temporary directory, a named pipe, a pseudo-terminal and the English
// catalogue are shared by the rows, so initTestCase() has to prepare them first.
Q_DECLARE_METATYPE(std::optional<NonSerialNode>)
Q_DECLARE_METATYPE(OpenFailure)

// Why a device did not open, told so that the advice can help: what a path is when it is no
// serial port, which group, if any, one could join to open a device, and both languages' words.
class OpenFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase() makes Qt Test skip the test slots, so rows never run
        // against a missing directory, catalogue or terminal.
        QVERIFY(m_dir.isValid());
        // The catalogue is looked up relative to the test binary, not the working directory: the
        // binary's directory and share must have the same parent.
        QVERIFY(m_english.load(
            QCoreApplication::applicationDirPath() +
            QStringLiteral("/../share/hv7140k-tool/translations/hv7140k-tool_en.qm")));
        QVERIFY(m_pty.isValid());
        // fifoPath() only builds a name; the pipe itself has to be made here, before the "a named
        // pipe" row uses it. mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifoPath()).constData(), 0600), 0);
    }

    void groupOnlyWhereItsMembersMayReadAndWrite_data()
    {
        // The modes are octal literals. In 0640 the middle digit 4 is read without write, in 0620
        // the 2 is write without read, and 6 is both, the one case where joining helps.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("joiningHelps");
        QTest::newRow("0600: the owner's alone") << 0600 << false;
        QTest::newRow("0620, as a console: the group may only write") << 0620 << false;
        QTest::newRow("0640: the group may only read") << 0640 << false;
        QTest::newRow("0660: the group may read and write") << 0660 << true;
    }

    void groupOnlyWhereItsMembersMayReadAndWrite()
    {
        QFETCH(int, mode);
        QFETCH(bool, joiningHelps);
        // The mode goes into the name in decimal, so 0660 becomes ttyS432 and 0600 becomes
        // ttyS384. Each row thus gets a file of its own in the shared directory.
        QFile device(m_dir.filePath(QStringLiteral("ttyS%1").arg(mode)));
        QVERIFY(device.open(QIODevice::WriteOnly));
        device.close();
        // Set by chmod rather than at creation, because the umask would strip bits from a creation
        // mode and 0660 could end up as 0640.
        QCOMPARE(::chmod(QFile::encodeName(device.fileName()).constData(), mode_t(mode)), 0);
        // The expected name is read back from the file, so the test holds whatever group the user
        // running it has. An empty string stands for no group worth joining.
        QCOMPARE(groupThatMayOpen(device.fileName()),
                 joiningHelps ? QFileInfo(device.fileName()).group() : QString());
    }

    void whatIsNoSerialPort_data()
    {
        QTest::addColumn<QString>("path");
        // An empty optional means there is no objection to the path as a serial port.
        QTest::addColumn<std::optional<NonSerialNode>>("node");
        QTest::newRow("/dev/null") << "/dev/null" << std::optional(NonSerialNode::OtherDevice);
        // The running test binary serves as a regular file that is sure to exist.
        QTest::newRow("a regular file")
            << QCoreApplication::applicationFilePath() << std::optional(NonSerialNode::RegularFile);
        QTest::newRow("a directory") << m_dir.path() << std::optional(NonSerialNode::Directory);
        QTest::newRow("a named pipe") << fifoPath() << std::optional(NonSerialNode::PipeOrSocket);
        // A pseudo-terminal has to pass like a real port: other tests open SerialLine on one.
        QTest::newRow("a pseudo-terminal") << m_pty.slavePath() << std::optional<NonSerialNode>();
        // A missing path also gives an empty optional: that nothing is there must not be told as a
        // wrong kind of device.
        QTest::newRow("nothing there")
            << m_dir.filePath(QStringLiteral("ttyUSB-gone")) << std::optional<NonSerialNode>();
    }

    void whatIsNoSerialPort()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<NonSerialNode>, node);
        QCOMPARE(nonSerialNode(path), node);
    }

    void adviceInBothLanguages_data()
    {
        QTest::addColumn<OpenFailure>("failure");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // The next two failures are copies, each made from the one before with a few fields
        // changed, so an edit here reaches them as well.
        OpenFailure joinGroup;
        joinGroup.kind = OpenFailure::Kind::PermissionDenied;
        joinGroup.device = QStringLiteral("/dev/ttyUSB0");
        joinGroup.group = SerialPortGroup;
        joinGroup.owner = QStringLiteral("root");
        joinGroup.usbAdapter = true;
        QTest::newRow("its group may use it")
            << joinGroup
            << "/dev/ttyUSB0: permission denied. Its users are the group dialout: add yourself "
               "with \"sudo usermod -aG dialout $USER\", then log out and in again."
            << "无权使用 /dev/ttyUSB0：请把当前用户加入 dialout 组（sudo usermod -aG dialout "
               "$USER），然后注销并重新登录。";
        OpenFailure rootsAdapter = joinGroup;
        // With no group to name, the advice changes from joining one to having a udev rule hand
        // the device over first.
        rootsAdapter.group.clear();
        QTest::newRow("only root may, a USB adapter")
            << rootsAdapter
            << "/dev/ttyUSB0: permission denied, and only root may open it: a udev rule can give "
               "it to the dialout group, which you then join with \"sudo usermod -aG dialout "
               "$USER\" before logging out and in again. USB adapters such as this one are "
               "normally in that group."
            << "无权使用 /dev/ttyUSB0，只有 root 能打开它：可用 udev 规则把它交给 dialout 组，再把"
               "当前用户加入该组（sudo usermod -aG dialout $USER），然后注销并重新登录。此类 USB "
               "转换器通常属于该组。";
        OpenFailure rootsPort = rootsAdapter;
        rootsPort.device = QStringLiteral("/dev/ttyS0");
        // Clearing this drops the closing sentence about USB adapters from both texts.
        rootsPort.usbAdapter = false;
        // The port name shows up as the "COM1: " prefix of the English text; the Chinese text
        // names just the device.
        rootsPort.port = QStringLiteral("COM1");
        QTest::newRow("only root may, a port of the computer's own")
            << rootsPort
            << "COM1: /dev/ttyS0: permission denied, and only root may open it: a udev rule can "
               "give it to the dialout group, which you then join with \"sudo usermod -aG dialout "
               "$USER\" before logging out and in again."
            << "无权使用 /dev/ttyS0，只有 root 能打开它：可用 udev 规则把它交给 dialout 组，"
               "再把当前用户加入该组（sudo usermod -aG dialout $USER），然后注销并重新登录。";
        OpenFailure notAPort;
        notAPort.kind = OpenFailure::Kind::NotASerialPort;
        notAPort.device = QStringLiteral("/dev/null");
        notAPort.node = NonSerialNode::OtherDevice;
        QTest::newRow("not a serial port")
            << notAPort
            << "/dev/null is not a serial port but a device of another kind: is it the right port? "
               "(hv7140k ports lists the ports present)"
            << "/dev/null 不是串口，而是其他类型的设备：请检查端口是否选对。";
    }

    // The command line's English is the window's English catalogue, with the port's name and
    // where to look for the right port around the same words.
    void adviceInBothLanguages()
    {
        QFETCH(OpenFailure, failure);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // This has to come before the translator is installed: the untranslated source texts are
        // the Chinese ones.
        QCOMPARE(openFailureText(failure), chinese);
        QVERIFY(QCoreApplication::installTranslator(&m_english));
        // A failing QCOMPARE returns from the slot at once. The guard still removes the catalogue
        // then, or the next row's Chinese comparison would meet English text.
        const auto chineseAgain =
            qScopeGuard([this] { QCoreApplication::removeTranslator(&m_english); });
        QCOMPARE(explanation(failure), english);
        QVERIFY2(english.contains(openFailureText(failure)), qPrintable(openFailureText(failure)));
    }

private:
    QString fifoPath() const { return m_dir.filePath(QStringLiteral("fifo")); }

    // Deletes the directory on destruction, together with the device files and the pipe made in
    // it.
    QTemporaryDir m_dir;
    QTranslator m_english;
    PtyPair m_pty;
};

QTEST_GUILESS_MAIN(OpenFailureTest)

#include "tst_openfailure.moc"
