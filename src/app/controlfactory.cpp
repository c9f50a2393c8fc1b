// SPDX-License-Identifier: GPL-3.0-or-later
#include "controlfactory.h"

#include "linewidget.h"
#include "sensor/linesettings.h"
#include "serial/portnames.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>

namespace app {

namespace {

// Builds the window's widgets from the rows of the control table. createControls() walks the rows
// once: for each it finds the parent among the controls already made, has createControl() make the
// widget, places it, and lets applyStyle() set its alignment, font, colours and tip. A container's
// row must therefore come before the rows of what it contains. Qt's parent-child ownership keeps
// the widgets alive and deletes them with the window; the returned vector only lists them in row
// order.
const QColor kRed(255, 0, 0);

// The names and units beside the values were designed in a titling face. Where the platform
// lacks it they take the window's family, which holds their Chinese names too: one family spares
// start-up a second search for fallback glyphs for each script.
QString unitFamily()
{
    const QString titling = QStringLiteral("Perpetua Titling MT");
    return QFontDatabase::families().contains(titling) ? titling : windowFamily();
}

QFont styledFont(unsigned style, const QFont &base)
{
    QFont font = base;
    if (style & (ValueFont | Notice)) {
        font.setFamily(windowFamily());
        font.setPointSizeF(15);
    } else if (style & UnitFont) {
        font.setFamily(unitFamily());
        font.setPointSizeF(18);
        font.setWeight(QFont::Light);
    } else if (style & BigButtonFont) {
        font.setFamily(windowFamily());
        font.setPointSizeF(14.4);
        font.setBold(true);
    }
    return font;
}

// A wheel turned over a list while scrolling past it chooses nothing: only the list with the
// keyboard focus takes the wheel, as a native list does, and the wheel does not give it the
// focus. Otherwise the wheel goes on to what lies beneath.
class List : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        // An ignored wheel event is offered by Qt to the parent widget, which is how the scrolling
        // continues.
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

// The row's binding must hold a Choice, since std::get throws std::bad_variant_access for anything
// else. The list is made editable first because its line edit, which the later steps work on, does
// not exist before that.
QComboBox *createList(const ControlRow &row, QWidget *parent)
{
    auto *list = new List(parent);
    list->setEditable(true);
    // Focus by click and tab, not by the wheel; set after setEditable, which sets it anew on macOS.
    list->setFocusPolicy(Qt::StrongFocus);
    // Only an entry chosen from the list counts. Typed text stays as typed: no completion, no
    // new entry, and none of QComboBox's matching of the text against the entries, which would
    // select an entry on Return or when the field loses focus.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    // A null slot matches every connection from that signal to the list, which includes the ones
    // QComboBox made for itself. Connections to other receivers are untouched, but one made
    // earlier from these signals to the list would be cut as well.
    QObject::disconnect(list->lineEdit(), &QLineEdit::returnPressed, list, nullptr);
    QObject::disconnect(list->lineEdit(), &QLineEdit::editingFinished, list, nullptr);
    // Ports are added in order from COM1, so an entry's index is its port number less one: COM4 is
    // at index 3. Rates keep the order of sensor::BaudRates.
    if (std::get<Choice>(row.binding) == Choice::Port) {
        for (int port = 1; port <= serial::WindowPortCount; ++port)
            list->addItem(QStringLiteral("COM%1").arg(port));
    } else {
        for (const int rate : sensor::BaudRates)
            list->addItem(QString::number(rate));
    }
    // Adding the first entry to an empty list makes it current, so the choice is cleared here.
    // That also empties the text field, which is why the row's text is set afterwards: the list
    // then shows "COM4", say, while its current index is still -1.
    list->setCurrentIndex(-1);
    list->setEditText(QString::fromUtf8(row.text));
    return list;
}

// The table's captions and tips in the window's language.
QString translated(const char *text)
{
    // The context must equal the one named in the table's QT_TRANSLATE_NOOP marks. When no
    // translation is found, the source text comes back unchanged.
    return QCoreApplication::translate("app::Controls", text);
}

QWidget *createControl(const ControlRow &row, QWidget *parent)
{
    const QString text = captionOf(row, about::maker());
    switch (row.kind) {
    case ControlKind::Frame:
        return new QGroupBox(text, parent);
    case ControlKind::Label: {
        auto *label = new QLabel(text, parent);
        label->setWordWrap(row.style & Wraps);
        label->setAutoFillBackground(true);
        return label;
    }
    case ControlKind::Field: {
        // Its text comes once it has its font (createControls).
        auto *field = new QLineEdit(parent);
        field->setAutoFillBackground(true);
        return field;
    }
    case ControlKind::MultiLineField: {
        auto *field = new QPlainTextEdit(text, parent);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return field;
    }
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::List:
        return createList(row, parent);
    case ControlKind::Picture: {
        auto *picture = new QFrame(parent);
        picture->setAutoFillBackground(true);
        if (row.style & Bordered)
            picture->setFrameShape(QFrame::Box);
        return picture;
    }
    case ControlKind::Image: {
        auto *image = new QLabel(parent);
        image->setPixmap(QPixmap(text));
        image->setScaledContents(true);
        return image;
    }
    case ControlKind::Line:
        break;
    }
    const QColor colour = (row.style & RedText) ? kRed : QColor(Qt::black);
    return new LineWidget(QLine(twipsToPixels(row.left), twipsToPixels(row.top),
                                twipsToPixels(row.width), twipsToPixels(row.height)),
                          colour, parent);
}

// Works on the finished widget by its actual type, so flags that do not apply to a kind have no
// effect there. A field's alignment is set either way, while a label keeps its default unless
// Centred is given.
void applyStyle(QWidget *control, const ControlRow &row)
{
    const unsigned style = row.style;
    if (auto *field = qobject_cast<QLineEdit *>(control))
        field->setAlignment(style & Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (auto *label = qobject_cast<QLabel *>(control); label && (style & Centred))
        label->setAlignment(Qt::AlignCenter);
    if (style & (ValueFont | UnitFont | BigButtonFont | Notice))
        control->setFont(styledFont(style, control->font()));

    // The changes are made on a copy and set once at the end, so colours that no flag names stay
    // those the control already had.
    QPalette palette = control->palette();
    if (style & RedText)
        palette.setColor(QPalette::WindowText, kRed);
    if (style & ButtonFace)
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    // Applied after RedText and ButtonFace so that a notice's colours win: with RedText also set,
    // the text would otherwise be red on red.
    if (style & Notice) {
        palette.setColor(QPalette::Window, kRed);
        palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    }
    control->setPalette(palette);
    if (row.toolTip)
        control->setToolTip(translated(row.toolTip));
}

// The substitute fonts set a line taller than the labels were designed for. The Chinese has no
// letters that reach below the line, a translation may: the tails of g, p and y would be cut off
// at the label's bottom. Such a caption is set small enough for its lines to fit; any other keeps
// the window's font, and with it the place of its words.
void fitTranslation(QLabel *label, const ControlRow &row)
{
    if (translated(row.text) == QString::fromUtf8(row.text))
        return;
    const QRect room = label->contentsRect();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    const auto tall = [&](const QFont &font) {
        const QFontMetricsF metrics(font);
        return metrics.tightBoundingRect(label->text()).bottom() > metrics.descent() / 2 &&
               metrics.boundingRect(room, flags, label->text()).height() > room.height();
    };
    QFont font = label->font();
    if (!tall(font))
        return;
    constexpr qreal kStep = 0.25;
    while (tall(font) && font.pointSizeF() > 2 * kStep)
        font.setPointSizeF(font.pointSizeF() - kStep);
    label->setFont(font);
}

// A build that gives no telephone number leaves the telephone out of the footer, label and all,
// rather than show an empty one.
const char *const kFooterWithoutPhone =
    QT_TRANSLATE_NOOP("app::Controls", "本产品由%1开发 网址：%2");

} // namespace

QString windowFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char16_t *candidate : {u"宋体", u"Noto Serif CJK SC", u"Noto Sans CJK SC"}) {
            QString name = QString::fromUtf16(candidate);
            if (installed.contains(name))
                return name;
        }
        return QStringLiteral("宋体");
    }();
    return family;
}

QString captionOf(const ControlRow &row, const about::Maker &maker)
{
    const bool caption = row.kind == ControlKind::Frame || row.kind == ControlKind::Label ||
                         row.kind == ControlKind::Button;
    if (!(row.style & MakerDetails))
        return caption ? translated(row.text) : QString::fromUtf8(row.text);
    if (maker.phone.isEmpty())
        return translated(kFooterWithoutPhone).arg(maker.name, maker.web);
    return translated(row.text).arg(maker.name, maker.phone, maker.web);
}

std::vector<QWidget *> createControls(QWidget *window)
{
    std::vector<QWidget *> controls;
    QHash<QString, QWidget *> containers;
    for (const ControlRow &row : controlTable()) {
        QWidget *parent =
            row.container ? containers.value(QString::fromLatin1(row.container)) : window;
        Q_ASSERT(parent);
        QWidget *control = createControl(row, parent);
        control->setObjectName(QString::fromLatin1(row.name));
        if (row.kind != ControlKind::Line)
            control->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top),
                                 twipsToPixels(row.width), twipsToPixels(row.height));
        applyStyle(control, row);
        // A line edit lays its text out at once, in the font it has then: made with its text, it
        // would lay it out in the application's font first, then in the window's and its own.
        if (row.kind == ControlKind::Field)
            static_cast<QLineEdit *>(control)->setText(captionOf(row, about::maker()));
        if (row.kind == ControlKind::Label)
            fitTranslation(static_cast<QLabel *>(control), row);
        containers.insert(control->objectName(), control);
        controls.push_back(control);
    }
    return controls;
}

} // namespace app
