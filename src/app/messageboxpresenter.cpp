// SPDX-License-Identifier: GPL-3.0-or-later
#include "messageboxpresenter.h"

#include "buildinfo.h"

#include <QMessageBox>

namespace app {

void MessageBoxPresenter::show(const operations::Message &message)
{
    QMessageBox box(message.warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    message.title.isEmpty() ? QString::fromUtf8(kAppTitle) : message.title,
                    message.text, QMessageBox::Ok, m_parent);
    // exec() runs its own event loop, so other code can call isOpen() meanwhile. A count stays
    // right when a second box opens over the first.
    ++m_open;
    box.exec();
    --m_open;
}

} // namespace app
