// SPDX-License-Identifier: GPL-3.0-or-later
#include "controltable.h"
#include "diagnostics/rowtext.h"
#include "language.h"
#include "messageboxpresenter.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextLayout>

using app::ControlKind;

namespace {

bool chinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// What a caption may use of its control: a label all of it, a button what its frame and
// padding leave, a frame's title the top edge less its indent at each end. A caption that is
// wider than that is cut off.
constexpr int kButtonPadding = 2 * 4;
constexpr int kTitleIndent = 2 * 8;

// How much of the text's letters, laid out in the label as QLabel lays out plain text (wrapped if
// it wraps, centred vertically), lies under the place of a control over it.
qreal coveredWidth(const QLabel &label, const QString &text, const QRect &place)
{
    const QRect room = label.contentsRect();
    // QPainter breaks a line where the text has a newline.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, label.font());
    QTextOption option;
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const qreal top = room.top() + (room.height() - height) / 2;
    qreal covered = 0;
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        // A control over the lowest pixels of a line leaves its letters legible.
        const qreal y = top + line.y();
        const qreal overlap =
            std::min(y + line.height(), qreal(place.bottom())) - std::max(y, qreal(place.top()));
        if (overlap < line.height() / 2)
            continue;
        for (int c = line.textStart(); c < line.textStart() + line.textLength(); ++c) {
            if (text[c].isSpace())
                continue;
            const qreal left = room.left() + line.cursorToX(c);
            const qreal right = room.left() + line.cursorToX(c + 1);
            covered += std::max(0.0, std::min(right, qreal(place.right())) -
                                         std::max(left, qreal(place.left())));
        }
    }
    return covered;
}

} // namespace

// The window in English: every caption of the control table translated, each fitting its control
// at the control's fixed place and size, in the control's own font.
class EnglishTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(app::installTranslations(app::Language::English), QString());
        m_fixture = std::make_unique<WindowFixture>();
        m_fixture->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->window.get()));
    }

    void languageAsked_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<app::Language>("language");
        QTest::newRow("en") << "en" << app::Language::English;
        QTest::newRow("zh") << "zh" << app::Language::Chinese;
    }

    void languageAsked()
    {
        QFETCH(QString, asked);
        QFETCH(app::Language, language);
        QCOMPARE(app::chooseLanguage(asked), language);
    }

    void captionFits_data()
    {
        captions({ControlKind::Frame, ControlKind::Label, ControlKind::Button});
    }
    void captionFits()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        const auto *control = m_fixture->window->findChild<QWidget *>(name);
        QVERIFY(control);
        const QFontMetrics metrics(control->font());
        QString text;
        bool fits = false;
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            text = label->text();
            const QRect room = label->contentsRect();
            // A wrapped text takes no more lines than the Chinese, which some fonts set a
            // little taller than the label.
            const auto height = [&](const QString &t) {
                return metrics.boundingRect(room, Qt::TextWordWrap, t).height();
            };
            fits = label->wordWrap() ? height(text) <= std::max(room.height(), height(source))
                                     : metrics.horizontalAdvance(text) <= room.width();
            // Nor, when letters of it reach below the line, are its lines, at the font's own
            // line height unrounded, taller than the label, which cuts off the tails of g, p
            // and y.
            const QFontMetricsF exact(label->font());
            const qreal tall =
                exact.boundingRect(room, label->wordWrap() ? Qt::TextWordWrap : 0, text).height();
            QVERIFY2(exact.tightBoundingRect(text).bottom() <= exact.descent() / 2 ||
                         tall <= room.height(),
                     qPrintable(QStringLiteral("\"%1\" is %2 px tall in %3 (%4 px)")
                                    .arg(text)
                                    .arg(tall)
                                    .arg(name)
                                    .arg(room.height())));
        } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
            text = button->text();
            fits = metrics.horizontalAdvance(text) + kButtonPadding <= button->width();
        } else if (const auto *frame = qobject_cast<const QGroupBox *>(control)) {
            text = frame->title();
            fits = metrics.horizontalAdvance(text) + kTitleIndent <= frame->width();
        }
        QVERIFY2(!text.isEmpty() && !chinese(text), qPrintable(text));
        QVERIFY2(fits, qPrintable(QStringLiteral("\"%1\" does not fit %2 (%3 × %4 px)")
                                      .arg(text, name)
                                      .arg(control->width())
                                      .arg(control->height())));
    }

    // Fields, lists and buttons lie over some labels, in the gaps the Chinese leaves for them:
    // the English lies under them no more than the Chinese does.
    void labelClearOfWhatLiesOverIt_data() { captions({ControlKind::Label}); }

    void labelClearOfWhatLiesOverIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        const auto *label = m_fixture->window->findChild<QLabel *>(name);
        QVERIFY(label);
        const QWidgetList siblings =
            label->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
            const QWidget *over = siblings[i];
            if (!over->geometry().intersects(label->geometry()))
                continue;
            const QRect place = over->geometry().translated(-label->pos());
            const qreal english = coveredWidth(*label, label->text(), place);
            const qreal chinese = coveredWidth(*label, source, place);
            QVERIFY2(english <= chinese,
                     qPrintable(QStringLiteral("%1 covers %2 px of \"%3\" (%4 px of the Chinese)")
                                    .arg(over->objectName())
                                    .arg(english)
                                    .arg(label->text())
                                    .arg(chinese)));
        }
    }

    // A message without a title of its own is captioned with the program's title, in English too.
    void messageBoxTitle()
    {
        app::MessageBoxPresenter boxes(m_fixture->window.get());
        QString title;
        QTimer::singleShot(0, [&title] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            box->accept();
        });
        boxes.show({QStringLiteral("Test")});
        QVERIFY2(!title.isEmpty() && !chinese(title), qPrintable(title));
    }

    // The log's row for the port the window opened at start-up speaks English.
    void portRow()
    {
        const diagnostics::TrafficLog &log = m_fixture->window->station().diagnostics().log();
        QVERIFY(log.rows().size() > 0);
        const diagnostics::TrafficRow &opened = log.rows().at(log.rows().first());
        QCOMPARE(diagnostics::rowText(log, opened, diagnostics::LogColumn::Direction),
                 QStringLiteral("port"));
        QCOMPARE(diagnostics::rowText(log, opened, diagnostics::LogColumn::Verdict),
                 QStringLiteral("opened"));
    }

private:
    // A row for each control of these kinds whose caption is Chinese in the table.
    static void captions(std::initializer_list<ControlKind> kinds)
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        for (const app::ControlRow &row : app::controlTable())
            if (std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end() &&
                chinese(QString::fromUtf8(row.text)))
                QTest::newRow(row.name)
                    << QString::fromLatin1(row.name) << QString::fromUtf8(row.text);
    }

    std::unique_ptr<WindowFixture> m_fixture;
};

QTEST_MAIN(EnglishTest)

#include "tst_english.moc"
