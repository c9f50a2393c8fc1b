// SPDX-License-Identifier: GPL-3.0-or-later
#include "controlfactory.h"

#include "buildinfo.h"
#include "linewidget.h"
#include "sensor/linesettings.h"
#include "serial/portnames.h"

#include <QComboBox>
#include <QCoreApplication>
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

// The font groups are tried in order and the first match wins, so a style with both ValueFont and
// UnitFont gets the 15 pt face. Whatever a group does not name stays as in the base font, and a
// style with no font flag returns the base unchanged. Sizes are in points, so text follows the
// screen's resolution while the controls' geometry does not: 15 pt is 20 pixels at 96 dots per
// inch.
QFont styledFont(unsigned style, const QFont &base)
{
    QFont font = base;
    if (style & (ValueFont | Notice)) {
        font.setFamily(QStringLiteral("宋体"));
        font.setPointSizeF(15);
    } else if (style & UnitFont) {
        font.setFamily(QStringLiteral("Perpetua Titling MT"));
        font.setPointSizeF(18);
        font.setWeight(QFont::Light);
    } else if (style & BigButtonFont) {
        font.setFamily(QStringLiteral("宋体"));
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

// Only the text of frames, labels and buttons is looked up for translation. For the other kinds it
// is data, such as the initial value "19200" or a lamp's resource path, and must reach the widget
// as it stands.
QString captionOf(const ControlRow &row)
{
    const bool caption = row.kind == ControlKind::Frame || row.kind == ControlKind::Label ||
                         row.kind == ControlKind::Button;
    QString text = caption ? translated(row.text) : QString::fromUtf8(row.text);
    if (!(row.style & MakerDetails))
        return text;
    // All three values go in through one arg() call, so a "%2" inside the maker's name would stay
    // as typed instead of being taken for a place marker.
    return text.arg(QString::fromUtf8(kMakerName), QString::fromUtf8(kMakerPhone),
                    QString::fromUtf8(kMakerWeb));
}

// The parent given here owns the new widget and is the origin of its coordinates. Every kind but
// Line returns from within the switch; position, font and palette are left to the caller.
QWidget *createControl(const ControlRow &row, QWidget *parent)
{
    const QString text = captionOf(row);
    switch (row.kind) {
    case ControlKind::Frame:
        return new QGroupBox(text, parent);
    case ControlKind::Label: {
        auto *label = new QLabel(text, parent);
        label->setWordWrap(row.style & Wraps);
        // A child widget normally lets its parent's background show through. Filling it makes the
        // Window colour that applyStyle() sets for ButtonFace and Notice visible.
        label->setAutoFillBackground(true);
        return label;
    }
    case ControlKind::Field: {
        auto *field = new QLineEdit(text, parent);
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
        // A picture area is a plain frame because it can hold other controls, as "Picture2" holds
        // the lamps. Without Bordered it keeps QFrame's default of no visible frame.
        auto *picture = new QFrame(parent);
        picture->setAutoFillBackground(true);
        if (row.style & Bordered)
            picture->setFrameShape(QFrame::Box);
        return picture;
    }
    case ControlKind::Image: {
        auto *image = new QLabel(parent);
        // Here the text is a resource path. The pixmap is stretched to the row's size whatever its
        // own size is: 225 by 240 twips gives 15 by 16 pixels.
        image->setPixmap(QPixmap(text));
        image->setScaledContents(true);
        return image;
    }
    case ControlKind::Line:
        break;
    }
    // For a line the four numbers are its end points, not a place and a size. "Line2" with 6600,
    // 720, 6600, 2640 runs from (440, 48) to (440, 176), a vertical line. Its colour is passed at
    // construction.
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

} // namespace

// The caller gets plain pointers and must not delete them while their parents still own them.
// Places are relative to the parent: "Frame10" lies at (8, 8) in the window and "Label8(0)" at (8,
// 24) within it, hence at (16, 32) in the window.
std::vector<QWidget *> createControls(QWidget *window)
{
    std::vector<QWidget *> controls;
    QHash<QString, QWidget *> containers;
    for (const ControlRow &row : controlTable()) {
        QWidget *parent =
            row.container ? containers.value(QString::fromLatin1(row.container)) : window;
        // The lookup yields null for a name that no earlier row has registered, so a misspelt
        // container or one listed after its contents stops here in builds with assertions enabled.
        Q_ASSERT(parent);
        QWidget *control = createControl(row, parent);
        control->setObjectName(QString::fromLatin1(row.name));
        // A line is left out because LineWidget has already been given its end points; read as a
        // width and height, they would give it the wrong area.
        if (row.kind != ControlKind::Line)
            control->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top),
                                 twipsToPixels(row.width), twipsToPixels(row.height));
        applyStyle(control, row);
        // Every control is registered, not just frames and picture areas, so any earlier row can
        // serve as a container. Names must be unique, as a second insertion under the same name
        // replaces the first.
        containers.insert(control->objectName(), control);
        controls.push_back(control);
    }
    return controls;
}

} // namespace app
