/*
 * Builds the real main window afresh for each test run and compares its widgets with fixed
 * expectations. Widgets are found by object name, either through findChildren() or through the
 * window's control<T>() lookup, so a renamed control fails here even if it looks the same. One
 * test walks the shared control table to prove presence, and a data-driven test takes a sample of
 * controls and compares parent, geometry and text. The remaining tests cover window properties,
 * starting state, list contents and fonts. They share nothing but the fixture pointer, so they can
 * run alone or in any order.
 */
#include "app/controltable.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// The real window under the offscreen platform: every control where it was designed, with its
// initial text, and the state it starts in.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a window that an earlier one changed.
    void init() { fixture = std::make_unique<WindowFixture>(); }
    // Runs after a failed test too. Resetting here destroys the old window before init() builds
    // the next; assignment alone would construct the new fixture while the old one still lived.
    void cleanup() { fixture.reset(); }

    void everyControlExists();
    // Qt Test pairs this with controlsAtTheirPlaces() by the _data suffix and runs it once, before
    // init(). The fixture is therefore not available while rows are being added.
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void windowIsFixedAndTitled();
    void startsGreenStoppedAndEmpty();
    void listsHoldTheirEntries();
    void chineseTextHasAFont();

private:
    std::unique_ptr<WindowFixture> fixture;
};

void TestWindow::everyControlExists()
{
    // Collects all offending names before failing, so one run reports the whole list instead of
    // stopping at the first.
    QStringList missing;
    for (const ControlRow &row : controlTable()) {
        const QString name = QString::fromLatin1(row.name);
        // findChildren() searches the full widget tree, nested frames included. Requiring exactly
        // 1 rejects a duplicate as well as an absence, so a name listed in the failure message may
        // exist twice.
        if (fixture->window->findChildren<QWidget *>(name).size() != 1)
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    // Each parameter index needs a value box, a read button and a set button of these exact
    // classes. For i = 4 the names are txtsetValue(4), cmdREAD(4) and cmdSet(4).
    for (int i = 0; i < kParameterCount; ++i) {
        QVERIFY(fixture->window->control<QLineEdit>(QStringLiteral("txtsetValue(%1)").arg(i)));
        QVERIFY(fixture->window->control<QPushButton>(QStringLiteral("cmdREAD(%1)").arg(i)));
        QVERIFY(fixture->window->control<QPushButton>(QStringLiteral("cmdSet(%1)").arg(i)));
    }
}

void TestWindow::controlsAtTheirPlaces_data()
{
    // Column names and types must match the QFETCH lines in the test, and each row streams its
    // values in this order. String literals are converted to QString from UTF-8, so this source
    // has to stay UTF-8 for the Chinese texts to match.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("Frame10") << "Frame10"
                             << "frmMain"
                             << "MODBUS设置" << QRect(8, 8, 425, 49);
    QTest::newRow("txtStationID") << "txtStationID"
                                  << "Frame10"
                                  << "1" << QRect(56, 24, 33, 18);
    QTest::newRow("txtFunID") << "txtFunID"
                              << "Frame10"
                              << "3" << QRect(152, 24, 33, 18);
    QTest::newRow("txtStartID") << "txtStartID"
                                << "Frame10"
                                << "0" << QRect(240, 24, 33, 18);
    QTest::newRow("txtDataLength") << "txtDataLength"
                                   << "Frame10"
                                   << "2" << QRect(336, 24, 33, 18);
    QTest::newRow("lblErrCounter") << "lblErrCounter"
                                   << "Frame6"
                                   << "0" << QRect(80, 16, 57, 17);
    QTest::newRow("txtValue(0)") << "txtValue(0)"
                                 << "PictureShow"
                                 << "0" << QRect(208, 24, 129, 28);
    QTest::newRow("txtValue(3)") << "txtValue(3)"
                                 << "PictureShow"
                                 << "0" << QRect(120, 256, 193, 52);
    QTest::newRow("txtTimerSet") << "txtTimerSet"
                                 << "Frame2"
                                 << "1000" << QRect(160, 224, 41, 18);
    QTest::newRow("comDoOnce") << "comDoOnce"
                               << "Frame2"
                               << "单次" << QRect(40, 256, 96, 40);
    QTest::newRow("cmdCom") << "cmdCom"
                            << "Frame5"
                            << "保存设置" << QRect(272, 8, 73, 33);
    QTest::newRow("txtSetID(0)") << "txtSetID(0)"
                                 << "Frame12"
                                 << "1" << QRect(64, 32, 29, 18);
    QTest::newRow("cmdReadAdd") << "cmdReadAdd"
                                << "Frame12"
                                << "读地址" << QRect(368, 16, 81, 33);
    QTest::newRow("txtsetValue(0)") << "txtsetValue(0)"
                                    << "Frame7"
                                    << "1.0000" << QRect(112, 24, 65, 18);
    QTest::newRow("cmdSet(0)") << "cmdSet(0)"
                               << "Frame7"
                               << "写入" << QRect(456, 16, 81, 33);
    QTest::newRow("cmdSet(1)") << "cmdSet(1)"
                               << "Frame7"
                               << "设置" << QRect(456, 56, 81, 33);
    QTest::newRow("txtsetValue(6)") << "txtsetValue(6)"
                                    << "Frame7"
                                    << "0" << QRect(112, 184, 65, 18);
    QTest::newRow("TXTRH") << "TXTRH"
                           << "frame3"
                           << "138.5" << QRect(144, 128, 49, 18);
    QTest::newRow("txtRead100") << "txtRead100"
                                << "frame3"
                                << "读阻值" << QRect(336, 152, 73, 25);
    QTest::newRow("txtsetValue(4)") << "txtsetValue(4)"
                                    << "frame3"
                                    << "1" << QRect(512, 56, 65, 18);
    QTest::newRow("cmdSet(5)") << "cmdSet(5)"
                               << "frame3"
                               << "设置" << QRect(696, 104, 65, 25);
    QTest::newRow("Label6") << "Label6"
                            << "frame3"
                            << "本栏目颇数，请用户不要修改" << QRect(840, 72, 153, 57);
    QTest::newRow("txtState") << "txtState"
                              << "Frame1"
                              << "" << QRect(64, 40, 777, 57);
    // The row label only identifies the row in test output; the lookup uses the first column,
    // which is why the two can differ here.
    QTest::newRow("Label4 footer")
        << "Label4"
        << "frmMain"
        << "本产品由示例厂商开发 联系电话： 000-00000000 网址：www.example.com"
        << QRect(8, 728, 825, 17);
}

void TestWindow::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QString, text);
    QFETCH(QRect, pixels);
    QWidget *w = fixture->window->control<QWidget>(name);
    QVERIFY(w);
    // Geometry is relative to the parent, so the rectangle means nothing unless the container
    // matches. For example, txtStationID at (56, 24) inside Frame10 at (8, 8) lies at (64, 32) in
    // the window.
    QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), pixels);
    // Each widget class exposes its text through a different getter. A class without a branch
    // leaves this empty, so a row for a new kind of control with visible text needs a branch here
    // first.
    QString shown;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        shown = edit->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(w))
        shown = button->text();
    else if (auto *frame = qobject_cast<QGroupBox *>(w))
        shown = frame->title();
    else if (auto *multi = qobject_cast<QPlainTextEdit *>(w))
        shown = multi->toPlainText();
    QCOMPARE(shown, text);
}

void TestWindow::windowIsFixedAndTitled()
{
    MainWindow &w = *fixture->window;
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.size(), QSize(1067, 786));
    // Equal minimum and maximum sizes are what stop the user from resizing the window; the size
    // check above would hold for a resizable one too.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.windowTitle(),
             QStringLiteral("HV7140K土壤水分温度传感器工具软件-示例厂商 www.example.com"));
    QVERIFY(!w.windowIcon().isNull());
    auto *centred = w.control<QLineEdit>(QStringLiteral("txtsetValue(5)"));
    QCOMPARE(centred->alignment(), Qt::AlignCenter);
    auto *hint = w.control<QLabel>(QStringLiteral("Label2(13)"));
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestWindow::startsGreenStoppedAndEmpty()
{
    fixture->window->show();
    // Runs the event loop until the window is exposed, or fails on timeout. The state checks below
    // therefore also cover anything that showing the window sets off.
    QVERIFY(QTest::qWaitForWindowExposed(fixture->window.get()));
    QCOMPARE(fixture->light(), QStringLiteral("imgConnected"));
    for (const char *lamp : {"imgConnected", "ImgYellow", "imgNotConnected"}) {
        auto *image = fixture->window->control<QLabel>(QString::fromLatin1(lamp));
        QVERIFY(image->hasScaledContents());
        // An image that failed to load gives a null pixmap of size 0x0, so this proves loading as
        // well as dimensions. Scaled contents then stretch the 16x16 picture to the label's size.
        QCOMPARE(image->pixmap().size(), QSize(16, 16));
        QCOMPARE(image->toolTip(), QStringLiteral("数据采集通讯状态指示"));
    }
    QCOMPARE(fixture->text(Field::lblCounter), QStringLiteral("0"));
    QCOMPARE(fixture->text(Field::lblErrCounter), QStringLiteral("0"));
    // A null QString compares equal to an empty one, so this accepts either; the counters above
    // must show an actual "0".
    QCOMPARE(fixture->text(Field::txtCommand), QString());
    QCOMPARE(fixture->text(Field::txtState), QString());
    QVERIFY(!fixture->window->measurement().timer().isActive());

    // Goes from red straight to yellow without returning to green, so each call has to replace
    // whichever lamp was current.
    fixture->window->showLight(Light::Red);
    QCOMPARE(fixture->light(), QStringLiteral("imgNotConnected"));
    fixture->window->showLight(Light::Yellow);
    QCOMPARE(fixture->light(), QStringLiteral("ImgYellow"));
}

void TestWindow::listsHoldTheirEntries()
{
    auto *ports = fixture->window->control<QComboBox>(QStringLiteral("Combo1"));
    QCOMPARE(ports->count(), 16);
    QCOMPARE(ports->itemText(0), QStringLiteral("COM1"));
    // Entry n holds port n + 1, so index 15 is COM16; checking both ends and the count catches an
    // offset or a truncated list.
    QCOMPARE(ports->itemText(15), QStringLiteral("COM16"));
    auto *rates = fixture->window->control<QComboBox>(QStringLiteral("Combo2"));
    QCOMPARE(rates->count(), 4);
    QCOMPARE(rates->itemText(2), QStringLiteral("14400"));
    // Typing into a list runs nothing and selects nothing.
    const int before = ports->currentIndex();
    // lineEdit() is null for a combo box that is not editable, so this step relies on the list
    // accepting typed text.
    QTest::keyClicks(ports->lineEdit(), QStringLiteral("X"));
    QCOMPARE(ports->currentIndex(), before);
    QVERIFY(fixture->messages.shown.isEmpty());
}

void TestWindow::chineseTextHasAFont()
{
    for (const char *name : {"Label6", "lblDanWei(2)", "comDoOnce", "Frame2", "txtValue(0)"}) {
        QWidget *w = fixture->window->control<QWidget>(QString::fromLatin1(name));
        // Looks for one sample character in each control's own font; passing the name as the
        // message tells which control failed.
        QVERIFY2(QFontMetrics(w->font()).inFont(QChar(0x6E29)), name); // 温
    }
    // QFontInfo describes the font actually matched, while QFont would only repeat the requested
    // family. The machine running the test needs an installed font with CJK in its family name.
    const QFontInfo valueFont(
        fixture->window->control<QWidget>(QStringLiteral("txtValue(0)"))->font());
    QVERIFY2(valueFont.family().contains(QStringLiteral("CJK")), qPrintable(valueFont.family()));
}

// Supplies main() with the application object that widgets require. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
