// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QWidget>

class QLineEdit;

namespace diagnostics::window {

// Whom the service report is for and who made it, typed beside its export button. Kept in the
// settings folder as they are typed, for the next run: a technician mostly writes several reports
// at one customer's site.
class ReportFields : public QWidget
{
    Q_OBJECT

public:
    explicit ReportFields(QWidget *parent = nullptr);

    QLineEdit *customer() const { return m_customer; }
    QLineEdit *site() const { return m_site; }
    QLineEdit *technician() const { return m_technician; }

private:
    QLineEdit *remembered(const QString &key);

    QSettings m_settings;
    QLineEdit *m_customer;
    QLineEdit *m_site;
    QLineEdit *m_technician;
};

} // namespace diagnostics::window
