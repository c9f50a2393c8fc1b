// SPDX-License-Identifier: GPL-3.0-or-later
#include "noticeline.h"

#include <QLabel>
#include <QTime>

namespace diagnostics::window {

namespace {
// Shows one message at a time in a selectable label that fills the status bar, stamped with the
// time it was told, and brings up the enclosing window if that is hidden.
const QColor kWarningColour(200, 0, 0);
} // namespace

NoticeLine::NoticeLine(QWidget *parent) : QStatusBar(parent), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("notice"));
    setSizeGripEnabled(false);
    // A long path in the news wraps instead of widening the window.
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addWidget(m_text, 1);
}

void NoticeLine::tell(const operations::Message &message)
{
    QPalette colours = m_text->palette();
    // The ordinary colour comes from the bar's own palette, since the label's may still hold the
    // red of the last warning.
    colours.setColor(QPalette::WindowText,
                     message.warning ? kWarningColour : palette().color(QPalette::WindowText));
    m_text->setPalette(colours);
    m_text->setText(QStringLiteral("%1　%2").arg(
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), message.text));
    QWidget *diagnostics = window();
    if (!diagnostics->isVisible()) {
        // Set before show() to take effect, and cleared after it so that later showings activate
        // the window as usual.
        diagnostics->setAttribute(Qt::WA_ShowWithoutActivating);
        diagnostics->show();
        diagnostics->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

QString NoticeLine::text() const
{
    return m_text->text();
}

} // namespace diagnostics::window
