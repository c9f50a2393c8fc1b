// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

namespace app {

// A straight line between two points of its container, drawn over nothing else.
class LineWidget : public QWidget
{
public:
    LineWidget(QLine line, QColor colour, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLine m_line;
    QColor m_colour;
};

} // namespace app
