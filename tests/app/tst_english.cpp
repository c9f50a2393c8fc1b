// SPDX-License-Identifier: GPL-3.0-or-later
#include "controltable.h"
#include "language.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QRegularExpression>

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
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        for (const app::ControlRow &row : app::controlTable())
            if ((row.kind == ControlKind::Frame || row.kind == ControlKind::Label ||
                 row.kind == ControlKind::Button) &&
                chinese(QString::fromUtf8(row.text)))
                QTest::newRow(row.name)
                    << QString::fromLatin1(row.name) << QString::fromUtf8(row.text);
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
            fits = label->wordWrap()
                       ? height(text) <= std::max(room.height(), height(source))
                       : metrics.horizontalAdvance(text) <= room.width();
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

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

QTEST_MAIN(EnglishTest)

#include "tst_english.moc"
