// SPDX-License-Identifier: GPL-3.0-or-later
#include "linewidget.h"

#include <QPainter>

namespace app {

LineWidget::LineWidget(QLine line, QColor colour, QWidget *parent)
    : QWidget(parent), m_colour(colour)
{
    // The points may come in either order: (10,5) to (2,5) gives the corner (2,5) and a size of 10
    // by 2.
    const QRect bounds = QRect(line.p1(), line.p2()).normalized().adjusted(0, 0, 1, 1);
    setGeometry(bounds);
    // paintEvent() draws in the widget's own coordinates.
    m_line = line.translated(-bounds.topLeft());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.drawLine(m_line);
}

} // namespace app
