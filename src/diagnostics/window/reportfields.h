// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/failure.h"

#include <QWidget>
#include <optional>

class QLineEdit;

namespace operations {
class MessageBoxes;
}

namespace diagnostics::window {

// Whom the service report is for and who made it, typed beside its export button. Kept in the
// settings folder for the next run, each time a field is left and when the window goes: a
// technician mostly writes several reports at one customer's site. A file that cannot be read
// or written is told on the notice line.
class ReportFields : public QWidget
{
    Q_OBJECT

public:
    ReportFields(operations::MessageBoxes &notices, QWidget *parent = nullptr);
    ~ReportFields() override;

    QLineEdit *customer() const { return m_customer; }
    QLineEdit *site() const { return m_site; }
    QLineEdit *technician() const { return m_technician; }

private:
    QLineEdit *remembered(const QString &key);
    // Writes the fields if they changed since they were last kept; why not when that failed.
    std::optional<files::Failure> keep();

    operations::MessageBoxes &m_notices;
    QLineEdit *m_customer;
    QLineEdit *m_site;
    QLineEdit *m_technician;
    bool m_changed = false;
};

} // namespace diagnostics::window
